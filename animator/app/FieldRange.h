// The ranges that the animator's numeric fields take. No linkage an engineer builds comes near
// their ends; beyond them the solver, the drawing and the files lose their numbers.
#pragma once

#include <QString>
#include <string>

#include "shared/Convert.h"

namespace quillon {

// SI bounds of one kind of typed value, both taken.
struct TFieldRange {
  int Category;
  double Low;
  double High;
};

// A coordinate, a move, a distance, a link length, a grid size or a slider's travel.
inline constexpr TFieldRange kLengthRange{shared::cuLength, -shared::kMaxLength, shared::kMaxLength};
// A direction, or a turn of the whole mechanism or drawing: one turn either way.
inline constexpr TFieldRange kDirectionRange{shared::cuAngle, -shared::kMaxRotation, shared::kMaxRotation};
// How far a link turns over a motion: a thousand turns either way.
inline constexpr TFieldRange kRotationRange{shared::cuAngle, -shared::kMaxTravel, shared::kMaxTravel};
// The duration of one section of a motion law: a microsecond to about eleven days.
inline constexpr TFieldRange kDurationRange{shared::cuTime, shared::kMinTime, shared::kMaxTime};
// A resize factor, either sign; it must not shrink below kMinFactorSize either.
inline constexpr TFieldRange kFactorRange{shared::cuNone, -1e6, 1e6};
inline constexpr double kMinFactorSize = 1e-6;

// A field with a rule of its own within a range: every value it refuses, below or above, gets
// the one message that states the whole rule, so no message names a range the field does not take.
struct TFieldRule {
  TFieldRange Range;
  // Low itself is refused: "> 0" rather than "between".
  bool LowExcluded;
  // The rule's words before the bounds.
  const char* Words;
};

// A link's length: above zero, up to the largest length.
inline constexpr TFieldRule kLinkLengthRule{{shared::cuLength, 0, shared::kMaxLength}, true, "Length must be"};
// The drawing's grid size: the same rule in the options' words.
inline constexpr TFieldRule kGridSizeRule{{shared::cuLength, 0, shared::kMaxLength}, true, "Grid Size"};
// The duration of one section of a motion law.
inline constexpr TFieldRule kDurationRule{kDurationRange, false, "Time must be"};

// "Length must be > 0 and at most 1E9 mm", "Time must be between 1E-6 and 1000000 s", in the
// display units.
std::string RuleText(const TFieldRule& rule);

// The travel of a driven joint: a rotation for a crank, a length for a slider.
const TFieldRange& TravelRange(int category);

// The text in SI units when it is a number within the range; raises shared::EConvertError with
// the conversion's message or the range's otherwise.
double TextToSIWithin(const TFieldRange& range, const std::string& text);
// The same for the text of an edit, blanks around it ignored.
double EditToSIWithin(const TFieldRange& range, const QString& text);
// The same for a field with a rule: a text that is no number raises the conversion's message,
// any number the rule refuses the rule's.
double TextToSIByRule(const TFieldRule& rule, const std::string& text);
double EditToSIByRule(const TFieldRule& rule, const QString& text);

}  // namespace quillon
