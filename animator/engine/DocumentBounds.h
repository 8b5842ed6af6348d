// The bounds within which a mechanism document's values are read, those of typed values, and the
// warnings that name what a reader refused: the file, the record and its line.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "shared/Convert.h"
#include "shared/TabLine.h"

namespace quillon {

// How a warning states a bound's values: lengths in metres, angles in degrees, times in seconds.
enum class TBoundUnit { Metres, Degrees, Seconds };

// SI bounds of one kind of value, both taken, and the unit a warning states them in.
struct TValueBound {
  double Low;
  double High;
  TBoundUnit Unit;
};

// A coordinate, an area's corner, a drawing's offset.
inline constexpr TValueBound kCoordinateBound{-shared::kMaxLength, shared::kMaxLength, TBoundUnit::Metres};
// A drawing's angle.
inline constexpr TValueBound kDirectionBound{-shared::kMaxRotation, shared::kMaxRotation, TBoundUnit::Degrees};
// A crank's travel in a law section, a curve point's prescribed rotation and the curve's totals.
inline constexpr TValueBound kTravelBound{-shared::kMaxTravel, shared::kMaxTravel, TBoundUnit::Degrees};
// A law section's duration.
inline constexpr TValueBound kDurationBound{shared::kMinTime, shared::kMaxTime, TBoundUnit::Seconds};

// The bound as a warning states it, e.g. "-1E6 m to 1E6 m" or "-360 to 360 degrees".
std::string BoundText(const TValueBound& bound);

// False also for a value that is no number. A value typed at a bound is written in 15 digits,
// which may round it a little beyond: the bounds give way by ten times that rounding.
inline bool Within(const TValueBound& bound, double value) {
  constexpr double kSlack = 1e-14;
  const double low = bound.Low - std::abs(bound.Low) * kSlack;
  const double high = bound.High + std::abs(bound.High) * kSlack;
  return value >= low && value <= high;
}

// How the warnings name the document: the file it came from in quotes, else "the document"
// ("The document" at the start of a sentence).
std::string DocumentName(const shared::TTabLines& lines, bool sentenceStart = false);

// A record of no fields, or of blank fields only: no editor or program writes one.
bool IsBlankRecord(const shared::TTabLines& lines);

// Which fields of the current record, counted from the first not yet taken, hold text that is no
// number ("NAN", "1E309", "abc"). An empty field is a missing one, which reads as 0.
class TNumberFields {
 public:
  explicit TNumberFields(const shared::TTabLines& lines);
  bool Number(int32_t field) const { return field < 0 || field >= 64 || ((NoNumber >> field) & 1) == 0; }

 private:
  uint64_t NoNumber = 0;
};

// The warning for a section that holds more records than its bound: holder (the document, or its
// curve or law, as the sentence starts) holds more than bound what (e.g. "points"); line is the
// first record passed over.
void WarnOverBound(const std::string& holder, int32_t bound, const std::string& what, int32_t line);

// What one section's reader refused, told when it finishes in one warning per kind and bound,
// naming the first few records by the line they stand on.
class TRefusals {
 public:
  // lines is the store being read; its current record is the one the notes name.
  explicit TRefusals(const shared::TTabLines& lines);

  // value when it lies within the bound; otherwise 0, and what (e.g. "x of joint D") is noted.
  double Value(double value, const TValueBound& bound, const std::string& what);
  // True when the field held a number (number) and value lies within the bound; otherwise the
  // record what is noted as dropped.
  bool Record(double value, const TValueBound& bound, const std::string& what, bool number = true);
  // A blank record of the section, dropped.
  void Blank();
  // The record what, dropped for a later one of the same name.
  void Duplicate(const std::string& what);
  // The record what lacks fields it cannot do without; they were taken as 0.
  void Short(const std::string& what);

  // The warnings, for the section's records named by section (e.g. "the curve"); true when
  // nothing was refused.
  bool Report(const std::string& section);

 private:
  enum class TKind { TakenAsZero, Dropped, NoNumber, Duplicate, Short };
  struct TGroup {
    TKind Kind = TKind::Dropped;
    // The bound a value lay beyond, for TakenAsZero and Dropped.
    const TValueBound* Bound = nullptr;
    int32_t Count = 0;
    std::vector<std::string> Names;
  };
  void Note(TKind kind, const TValueBound* bound, const std::string& what);

  const shared::TTabLines& Lines;
  std::vector<TGroup> Groups;
  int32_t Blanks = 0;
  std::vector<int32_t> BlankLines;
};

// Reads the records of the section that lines stands in, one mechanism for every list of a
// document: a blank record is dropped and told to refusals; a record that skip() answers true for
// is passed over (skip tells refusals why); once full() answers true the rest is passed over
// unread; read() takes every other record. Answers the line of the first record passed over for
// being one too many, 0 when none was.
template <class Full, class Read, class Skip>
int32_t ReadSection(shared::TTabLines& lines, TRefusals& refusals, Full full, Read read, Skip skip) {
  int32_t over = 0;
  while (lines.ReadLine()) {
    if (IsBlankRecord(lines)) {
      refusals.Blank();
      continue;
    }
    if (skip()) continue;
    if (full()) {
      if (over == 0) over = lines.ReadPosition;
      continue;
    }
    read();
  }
  return over;
}

template <class Full, class Read>
int32_t ReadSection(shared::TTabLines& lines, TRefusals& refusals, Full full, Read read) {
  return ReadSection(lines, refusals, full, read, [] { return false; });
}

}  // namespace quillon
