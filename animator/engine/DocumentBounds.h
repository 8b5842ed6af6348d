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

// SI bounds of one kind of value, both taken, and how a warning states them.
struct TValueBound {
  double Low;
  double High;
  const char* Text;
};

// A coordinate, an area's corner, a drawing's offset.
inline constexpr TValueBound kCoordinateBound{-shared::kMaxLength, shared::kMaxLength, "-1E6 m to 1E6 m"};
// A drawing's angle.
inline constexpr TValueBound kDirectionBound{-shared::kMaxRotation, shared::kMaxRotation,
                                             "-360 to 360 degrees"};
// A crank's travel in a law section, a curve point's prescribed rotation and the curve's totals.
inline constexpr TValueBound kTravelBound{-shared::kMaxTravel, shared::kMaxTravel,
                                          "-360000 to 360000 degrees"};
// A law section's duration.
inline constexpr TValueBound kDurationBound{shared::kMinTime, shared::kMaxTime, "1E-6 s to 1E6 s"};

// False also for a value that is no number. A value typed at a bound is written in 15 digits,
// which may round it a little beyond: the bounds give way by ten times that rounding.
inline bool Within(const TValueBound& bound, double value) {
  constexpr double kSlack = 1e-14;
  const double low = bound.Low - std::abs(bound.Low) * kSlack;
  const double high = bound.High + std::abs(bound.High) * kSlack;
  return value >= low && value <= high;
}

// How the warnings name the document: the file it came from in quotes, else "the document".
std::string DocumentName(const shared::TTabLines& lines);

// A record of no fields, or of blank fields only: no editor or program writes one.
bool IsBlankRecord(const shared::TTabLines& lines);

// What one section's reader refused, told when it finishes in one warning per kind and bound,
// naming the first few records by the line they stand on.
class TRefusals {
 public:
  // lines is the store being read; its current record is the one Value, Record and Duplicate name.
  explicit TRefusals(const shared::TTabLines& lines);

  // value when it lies within the bound; otherwise 0, and what (e.g. "x of joint D") is noted.
  double Value(double value, const TValueBound& bound, const std::string& what);
  // True when value lies within the bound; otherwise the record what is noted as dropped.
  bool Record(double value, const TValueBound& bound, const std::string& what);
  // A blank record of the section, dropped.
  void Blank();
  // The record what, dropped for a later one of the same name.
  void Duplicate(const std::string& what);

  // The warnings, for the section's records named by section (e.g. "the curve"); true when
  // nothing was refused.
  bool Report(const std::string& section);

 private:
  struct TGroup {
    bool Dropped = false;
    // nullptr for records dropped for a later one of the same name.
    const char* Bound = nullptr;
    int32_t Count = 0;
    std::vector<std::string> Names;
  };
  void Note(bool dropped, const char* bound, const std::string& what);

  const shared::TTabLines& Lines;
  std::vector<TGroup> Groups;
  int32_t Blanks = 0;
};

}  // namespace quillon
