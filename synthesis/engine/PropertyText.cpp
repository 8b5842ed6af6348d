// The value cells of the properties of a solution in display units.
#include "synthesis/engine/PropertyText.h"

#include "shared/Convert.h"
#include "synthesis/engine/AppOptions.h"
#include "synthesis/engine/ComplexPoint.h"
#include "synthesis/engine/Joint.h"
#include "synthesis/engine/Link.h"

namespace vesk {

// In polar mode the first value is the modulus as a length and the second the argument as an
// angle. Otherwise both are coordinates, each converted from SI to the display length unit.
std::array<double, 2> PointValues(const shared::TComplex& p) {
  const shared::TConvert& convert = shared::Convert();
  if (AppOptions.IsPolar)
    return {convert.FromSI(shared::cuLength, p.Abs()), convert.FromSI(shared::cuAngle, p.Arg())};
  return {convert.FromSI(shared::cuLength, p.X), convert.FromSI(shared::cuLength, p.Y)};
}

std::array<std::string, 2> PointTexts(const shared::TComplex& p) {
  const shared::TConvert& convert = shared::Convert();
  if (AppOptions.IsPolar)
    return {convert.FormatSI(shared::cuLength, p.Abs()), convert.FormatSI(shared::cuAngle, p.Arg())};
  return {convert.FormatSI(shared::cuLength, p.X), convert.FormatSI(shared::cuLength, p.Y)};
}

std::array<std::string, 2> PointTexts(const TComplexPoint& p) {
  // A point at infinity has only a direction, so its coordinates are never formatted. Any other
  // point is viewed as its complex base to share the polar or cartesian choice.
  if (p.Inf) return {kAtInfinity, ""};
  return PointTexts(static_cast<const shared::TComplex&>(p));
}

bool InfiniteLength(const TLink& link, int32_t i, int32_t j) {
  const TJoint* a = link.Joint(i);
  const TJoint* b = link.Joint(j);
  // A joint index that gives no joint counts as finite, so LengthText then formats JointDistance
  // for that pair.
  return a && b && (a->Inf || b->Inf);
}

std::string LengthText(const TLink& link, int32_t i, int32_t j) {
  if (InfiniteLength(link, i, j)) return kInfiniteLength;
  return shared::Convert().FormatSI(shared::cuLength, link.JointDistance(i, j, false));
}

}  // namespace vesk
