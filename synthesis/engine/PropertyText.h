// The values of a solution's properties as the properties grid, the HTML report and the workbook
// show them, in display units: one way for all three, a joint at infinity included.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "shared/Complex.h"

namespace vesk {

class TComplexPoint;
class TLink;

// A joint at infinity has a direction, no place: its first value cell says so, the second is empty.
inline constexpr const char* kAtInfinity = "at infinity";
// Between a joint and one at infinity lies no finite length.
inline constexpr const char* kInfiniteLength = "infinite";

// Both numbers of a place as shown: x and y, or R and angle (AppOptions.IsPolar).
std::array<double, 2> PointValues(const shared::TComplex& p);
// Both value cells of a point, formatted; "at infinity" and "" for a point at infinity.
std::array<std::string, 2> PointTexts(const TComplexPoint& p);
std::array<std::string, 2> PointTexts(const shared::TComplex& p);
// Whether the length between joints i and j of the link is infinite (either lies at infinity).
bool InfiniteLength(const TLink& link, int32_t i, int32_t j);
// That length formatted, or "infinite".
std::string LengthText(const TLink& link, int32_t i, int32_t j);

}  // namespace vesk
