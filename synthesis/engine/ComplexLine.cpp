// The complex line: end points, intersection, hit test, angle snapping, drawing and its record.
#include "synthesis/engine/ComplexLine.h"

#include <cmath>
#include <numbers>

#include "shared/Canvas2D.h"
#include "shared/dxf/DXFTransForm.h"

namespace vesk {

using shared::TComplex;

namespace {

// Beyond this many directions from the base a crossing counts as lying at infinity.
constexpr double kFarIntersection = 100000;
constexpr double kSnapStep = std::numbers::pi / 12;  // 15 degrees
// Within 0.2 of a step (3 degrees) of a multiple the line snaps to it.
constexpr double kSnapNear = 0.2;
// A step fraction above 0.8 is within 0.2 of the next multiple, so it rounds away from zero.
constexpr double kSnapFar = 1 - kSnapNear;

}  // namespace

TComplexLine::TComplexLine(double x1, double y1, double x2, double y2) {
  SetEndpoints(TComplexPoint(x1, y1), TComplexPoint(x2, y2));
}

// An end marked Inf is rebuilt with Add from the other end and itself; Base and Direction are then
// recalculated from the two ends.
void TComplexLine::SetEndpoints(const TComplexPoint& a, const TComplexPoint& b) {
  Point1.Assign(a);
  Point2.Assign(b);
  if (a.Inf)
    Point1.Add(b, a);
  else if (b.Inf)
    Point2.Add(a, b);
  Base = Point1;
  Direction = Difference(Point2, Point1);
}

// Solves Base + t·Direction = a point on the other line: t = cross(other.Base − Base,
// other.Direction) / cross(Direction, other.Direction). Example: base (0,0), direction (1,0),
// other base (2,−1), direction (0,1): denominator 1, t = 2, so the result is (2,0). Parallel lines
// give the unit direction marked Inf.
void TComplexLine::Intersect(const TComplexLine& other, TComplexPoint& result) const {
  const double denominator = Direction.Cross(other.Direction);
  const double t = Difference(other.Base, Base).Cross(other.Direction) / denominator;
  // The negated test also sends a NaN (from a line of no length) to infinity.
  if (denominator == 0 || !(std::fabs(t) <= kFarIntersection)) {
    result.Zero();
    result.SetXY(Direction.X, Direction.Y);
    result.Normalize();
    result.Inf = true;
    return;
  }
  result.Zero();
  result.SetXY(Base.X + t * Direction.X, Base.Y + t * Direction.Y);
}

// This has a side effect: Base and Direction are reset from FixedEnd to MovingEnd before the angle
// is taken.
double TComplexLine::LineAngle() {
  Base = FixedEnd();
  Direction = Difference(MovingEnd(), FixedEnd());
  return Direction.Arg();
}

// Keeps the length from FixedEnd, sets the new angle and moves MovingEnd to match.
void TComplexLine::SetLineAngle(double angle) {
  Base = FixedEnd();
  Direction.SetPolar(Difference(MovingEnd(), FixedEnd()).Abs(), angle);
  MovingEnd().Add(FixedEnd(), Direction);
}

// With no end grabbed, the whole line moves by the mouse step. With an end grabbed, that end
// follows the mouse and the angle snaps. Examples, in steps of 15°: a = 1.03 gives f = 0.03 and
// snaps to 15°; a = 1.85 gives n = 2 and snaps to 30°; a = 1.5 does not snap; a = −1.9 gives n =
// −2.
void TComplexLine::DragTo(const TComplex& point, const TComplex& previous) {
  if (!Grabbed) {
    const TComplex shift = Difference(point, previous);
    Point1.AddTo(shift);
    Point2.AddTo(shift);
    return;
  }
  Grabbed->Assign(point);
  const double a = LineAngle() / kSnapStep;
  double n = std::trunc(a);
  const double f = a - n;
  if (f > kSnapFar) n += 1;
  if (f < -kSnapFar) n -= 1;
  if (std::fabs(f) < kSnapNear || std::fabs(f) > kSnapFar) SetLineAngle(n * kSnapStep);
}

// Reads in the order WriteToText writes: the base record, a version line, Point1, then Point2.
void TComplexLine::ReadFromText(std::istream& in) {
  TGeneralObject::ReadFromText(in);
  shared::ReadRecordLine(in, "Version");
  Point1.ReadFromText(in);
  Point2.ReadFromText(in);
}

void TComplexLine::WriteToText(std::ostream& out) {
  TGeneralObject::WriteToText(out);
  shared::WriteRecordLine(out, "0");
  Point1.WriteToText(out);
  Point2.WriteToText(out);
}

void TComplexLine::Assign(const TGeneralObject* source) {
  TGeneralObject::Assign(source);
  if (const auto* line = dynamic_cast<const TComplexLine*>(source)) {
    Point1 = line->Point1;
    Point2 = line->Point2;
  }
}

std::unique_ptr<shared::TGeneralObject> TComplexLine::Clone() const {
  auto copy = std::make_unique<TComplexLine>();
  copy->Assign(this);
  return copy;
}

void TComplexLine::MakeDefaultName() { Name = "Line " + std::to_string(Id); }

void TComplexLine::DrawSegment(shared::TCanvas2D& canvas, const TComplex& p1, const TComplex& p2) {
  canvas.MoveTo(p1);
  canvas.LineTo(p2);
  if (IsSelected()) {
    canvas.Marker(p1, shared::kMarkerSquare, 2);
    canvas.Marker(p2, shared::kMarkerSquare, 2);
  }
}

void TComplexLine::Draw(shared::TCanvas2D& canvas) {
  PreparePen(canvas);
  DrawSegment(canvas, Point1, Point2);
}

void TComplexLine::DrawTransformed(shared::TCanvas2D& canvas, const shared::TDXFTransForm& transform) {
  PreparePen(canvas);
  DrawSegment(canvas, transform.Applied(Point1), transform.Applied(Point2));
}

// Sets Grabbed for a later DragTo even though the method is const. Point1 is tested last, so it
// wins when both ends lie within the tolerance.
bool TComplexLine::HitTest(const TComplex& point, double tolerance) const {
  Grabbed = nullptr;
  auto near = [&](const TComplex& end) { return Difference(point, end).Abs() <= tolerance; };
  if (near(Point2)) Grabbed = const_cast<TComplex*>(&Point2);
  if (near(Point1)) Grabbed = const_cast<TComplex*>(&Point1);
  if (Grabbed) return true;
  // Beyond either end (and on a line of no length) the nearest point is an end, tested above.
  return std::sqrt(shared::SegmentDistance2(point, Point1, Point2)) <= tolerance;
}

// Only widens the bounds it is given, so the caller must seed min and max.
void TComplexLine::UpdateExtent(TComplex& min, TComplex& max) const {
  for (const TComplex* p : {&Point1, &Point2}) {
    min.X = std::fmin(min.X, p->X);
    min.Y = std::fmin(min.Y, p->Y);
    max.X = std::fmax(max.X, p->X);
    max.Y = std::fmax(max.Y, p->Y);
  }
}

}  // namespace vesk
