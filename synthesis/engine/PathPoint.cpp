// Path points: instant centres by mechanism type, velocity ratios, records and drawing; the path
// list with its accumulated rotations, summary against the curve, accelerations and HTML table.
#include "synthesis/engine/PathPoint.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "shared/Canvas2D.h"
#include "shared/Convert.h"
#include "shared/ProjectInfo.h"
#include "shared/TextLine.h"
#include "synthesis/engine/AppOptions.h"
#include "synthesis/engine/ComplexLine.h"
#include "synthesis/engine/ErrorObject.h"
#include "synthesis/engine/GraphPaintBox.h"
#include "synthesis/engine/Joint.h"
#include "synthesis/engine/Link.h"
#include "synthesis/engine/ProjectText.h"
#include "synthesis/engine/Spline.h"

namespace vesk {

using shared::TComplex;

namespace {

// Highest mechanism type that SetMechType and ReadFromText accept. RecipeOf and LinksOfType deal
// with the values 0 to 8.
constexpr uint8_t kLastMechType = 8;
constexpr shared::TColor kPoleColor = 0x008080;

// The angle of e^{i to} / e^{i from}: the step from one angle to the next, within half a turn.
// Taken as a remainder: every path point needs two, and the trigonometry cost a quarter of a
// refinement's time.
double AngleStep(double from, double to) { return std::remainder(to - from, 2 * std::numbers::pi); }

// |e^{i a} - e^{i b}|^2.
double UnitGap2(double a, double b) {
  // Both are unit vectors, so the result is 2 - 2cos(a - b). It is 0 for equal angles and 4 for
  // opposite ones.
  TComplex p, q;
  p.SetPolar(1, a);
  q.SetPolar(1, b);
  return Difference(p, q).Abs2();
}

// Link count for a mechanism type, which sets the number of instant centres to n(n - 1)/2: 6 for
// types 0 and 7, 28 for type 6, and 15 for every other type.
int32_t LinksOfType(uint8_t type) {
  if (type == 0 || type == 7) return 4;
  if (type == 6) return 8;
  return 6;
}

// Centres copied from joints: pair (two digits) and joint number.
struct TJointCentre {
  // Two link numbers packed as tens and units, so 23 is the centre of links 2 and 3. Only links 1
  // to 9 can be named this way.
  int pair;
  int joint;
};

// A centre built as line(p, q) x line(r, s).
struct TBuiltCentre {
  // All five fields use the same two-digit coding as TJointCentre::pair.
  int centre, p, q, r, s;
};

struct TCentreRecipe {
  // Centres that sit on a joint; ComputeICs copies these before building any centre.
  std::vector<TJointCentre> joints;
  // Built in list order, and a later entry may use a centre an earlier one found. In the
  // stephenson1 recipe, 26 uses 24, which is built just before it, so reordering entries gives
  // wrong centres.
  std::vector<TBuiltCentre> built;
};

// Types 3 and 8 share a recipe. Type 4 and any unlisted value give nullptr, so ComputeICs then
// updates only the position and the tangent.
const TCentreRecipe* RecipeOf(uint8_t type) {
  static const TCentreRecipe fourBar{{{12, 1}, {23, 2}, {14, 3}, {34, 4}},
                                     {{13, 12, 23, 14, 34}, {24, 12, 14, 23, 34}}};
  static const TCentreRecipe slider{{{12, 1}, {23, 2}, {34, 3}, {14, 4}},
                                    {{13, 12, 23, 14, 34}, {24, 12, 14, 23, 34}}};
  static const TCentreRecipe stephenson1{{{12, 1}, {23, 2}, {25, 3}, {14, 4}, {34, 5}, {46, 6}, {56, 7}},
                                         {{24, 12, 14, 23, 34},
                                          {26, 25, 56, 46, 24},
                                          {16, 14, 46, 12, 26},
                                          {13, 12, 23, 14, 34},
                                          {15, 12, 25, 16, 56},
                                          {45, 24, 25, 46, 56},
                                          {35, 23, 25, 34, 45},
                                          {36, 34, 46, 23, 26}}};
  static const TCentreRecipe stephenson3{{{12, 1}, {23, 2}, {34, 4}, {14, 3}, {36, 5}, {56, 7}, {15, 6}},
                                         {{13, 12, 23, 14, 34},
                                          {16, 13, 36, 15, 56},
                                          {26, 23, 36, 12, 16},
                                          {24, 12, 14, 23, 34},
                                          {25, 26, 56, 12, 15},
                                          {35, 13, 15, 36, 56},
                                          {45, 14, 15, 34, 35},
                                          {46, 34, 36, 56, 45}}};
  static const TCentreRecipe watt1{{{12, 1}, {23, 2}, {34, 3}, {14, 4}, {36, 5}, {45, 6}, {56, 7}},
                                   {{13, 12, 23, 14, 34},
                                    {46, 45, 56, 34, 36},
                                    {16, 14, 46, 36, 13},
                                    {26, 23, 36, 12, 16},
                                    {15, 14, 45, 56, 16},
                                    {24, 23, 34, 12, 14},
                                    {25, 45, 24, 56, 26},
                                    {35, 34, 45, 36, 56}}};
  static const TCentreRecipe watt2{{{12, 1}, {23, 2}, {34, 3}, {14, 4}, {45, 5}, {56, 6}, {16, 7}},
                                   {{24, 12, 14, 23, 34},
                                    {15, 16, 56, 14, 45},
                                    {25, 12, 15, 24, 45},
                                    {13, 12, 23, 14, 34},
                                    {26, 12, 16, 25, 56},
                                    {35, 34, 45, 23, 25},
                                    {36, 13, 16, 35, 56},
                                    {46, 45, 56, 14, 16}}};
  // Of its 28 centres only these 17 are found; the others keep their values.
  static const TCentreRecipe eightBar{
      {{12, 1}, {23, 2}, {34, 3}, {35, 3}, {45, 3}, {14, 4}, {38, 5}, {78, 6}, {57, 7}, {56, 8}, {16, 9}},
      {{13, 12, 23, 14, 34},
       {58, 35, 38, 57, 78},
       {36, 35, 56, 13, 16},
       {68, 56, 58, 38, 36},
       {18, 38, 13, 16, 68},
       {28, 23, 38, 12, 18}}};
  switch (type) {
    case 0:
      return &fourBar;
    case 7:
      return &slider;
    case 3:
    case 8:
      return &stephenson1;
    case 5:
      return &stephenson3;
    case 1:
      return &watt1;
    case 2:
      return &watt2;
    case 6:
      return &eightBar;
    default:
      return nullptr;  // type 4 names no mechanism
  }
}

}  // namespace

// TPathPoint

int32_t TPathPoint::ICIndex(int32_t a, int32_t b) const {
  // Argument order does not matter: (3, 1) and (1, 3) name the same centre.
  if (a > b) std::swap(a, b);
  const int32_t n = fLinkCount;
  // Rejects equal links, link numbers below 1 and numbers above the link count. GetICByNumber
  // turns the -1 into nullptr.
  if (!(0 < a && a < b && b <= n)) return -1;
  // Numbers the pairs row by row. With four links, 12, 13, 14, 23, 24, 34 become 0 to 5; for
  // example a = 2, b = 3 gives 8 + 3 - 4 - 3 - 1 = 3.
  return a * n + b - n - (a + a * a) / 2 - 1;
}

TComplexPoint* TPathPoint::GetIC(int32_t a, int32_t b) const { return GetICByNumber(ICIndex(a, b)); }

TComplexPoint* TPathPoint::GetICByNumber(int32_t k) const {
  // Gives nullptr for any number outside the current centre vector, including the -1 from ICIndex.
  return k >= 0 && k < ICCount() ? fICs[size_t(k)].get() : nullptr;
}

// Centre of the ground and output links: the point the output body turns about at this instant.
TComplexPoint* TPathPoint::GetPole() const { return GetIC(GroundID, OutputID); }

void TPathPoint::SetMechType(uint8_t type) {
  // A type out of range leaves the current type, link count and centres untouched.
  if (type > kLastMechType) return;
  fMechType = type;
  fLinkCount = LinksOfType(type);
  // Each call replaces all centres with default ones, even for an unchanged type, so values
  // computed earlier are lost.
  fICs.clear();
  for (int32_t k = 0; k < fLinkCount * (fLinkCount - 1) / 2; ++k)
    fICs.push_back(std::make_unique<TComplexPoint>());
}

void TPathPoint::SetLinks(const TLinkList& links) {
  // A missing link keeps the angle and ID from before.
  if (links.InputLink) {
    InAngle = links.InputLink->Angle();
    InputID = links.InputLink->ID;
  }
  if (links.OutputLink) {
    OutAngle = links.OutputLink->Angle();
    OutputID = links.OutputLink->ID;
  }
  if (links.GroundLink) GroundID = links.GroundLink->ID;
}

void TPathPoint::Intersect(int c, int p, int q, int r, int s) {
  // For example c = 13 selects GetIC(1, 3). The intersection is written into that centre in place.
  TComplexPoint* target = GetIC(c / 10, c % 10);
  const TComplexPoint* a = GetIC(p / 10, p % 10);
  const TComplexPoint* b = GetIC(q / 10, q % 10);
  const TComplexPoint* d = GetIC(r / 10, r % 10);
  const TComplexPoint* e = GetIC(s / 10, s % 10);
  // If any of the five pairs is not a centre of this mechanism, the target keeps its old value.
  if (!target || !a || !b || !d || !e) return;
  TComplexLine first, second;
  first.SetEndpoints(*a, *b);
  second.SetEndpoints(*d, *e);
  first.Intersect(second, *target);
}

const TComplex& TPathPoint::ComputeICs(const TJointList& joints) {
  // Without an origin joint the point keeps its old position, but its centres and tangent are
  // still recomputed.
  if (const TJoint* origin = joints.Origin()) SetXY(origin->X, origin->Y);
  if (const TCentreRecipe* recipe = RecipeOf(fMechType)) {
    for (const auto& [pair, joint] : recipe->joints) {
      TComplexPoint* centre = GetIC(pair / 10, pair % 10);
      const TJoint* source = joints.GetJoint(joint);
      // A joint missing from the list leaves that centre as it was.
      if (centre && source) centre->Assign(*source);
    }
    for (const auto& c : recipe->built) Intersect(c.centre, c.p, c.q, c.r, c.s);
  }
  // Must come after both loops, because the tangent is taken from the pole they just set.
  return PathTangent();
}

const TComplex& TPathPoint::PathTangent() {
  const TComplexPoint* pole = GetPole();
  // With no pole (ground or output ID not forming a valid pair), Direction is returned unchanged.
  if (!pole) return Direction;
  if (pole->Inf) {
    // At infinity the pole's X and Y are used as a direction. It is negated here, then turned a
    // quarter below.
    Direction.SetXY(-pole->X, -pole->Y);
  } else {
    // Unit radius from the pole to this point; the point moves at right angles to it.
    Direction = Difference(*this, *pole);
    Direction.Normalize();
  }
  // Both branches end with this quarter turn, which gives the unit path tangent.
  Direction.Rot90();
  return Direction;
}

// Angular velocity ratio of link a to link b. By the three-centre theorem the centres ab, gb and
// ga lie on one line, and the ratio is the signed quotient of the distances from ab to gb and from
// ab to ga.
double TPathPoint::VelocityRatio(int32_t a, int32_t b) const {
  const TComplexPoint* ab = GetIC(a, b);
  // The ground is link 1 in every mechanism; GroundID names it.
  const TComplexPoint* gb = GetIC(GroundID, b);
  const TComplexPoint* ga = GetIC(GroundID, a);
  if (!ab || !gb || !ga) return 0;
  // Centre ab at infinity gives 1. If gb is at infinity, kDivisionByZero marks an unbounded ratio.
  // If ga is at infinity, the ratio is 0.
  if (ab->Inf) return 1.0;
  if (gb->Inf) return shared::kDivisionByZero;
  if (ga->Inf) return 0;
  TComplex q;
  q.Divide(Difference(*ab, *gb), Difference(*ab, *ga));
  // For three collinear centres the quotient is real, so only its real part is kept.
  return q.X;
}

double TPathPoint::OutputInputRatio() const { return VelocityRatio(OutputID, InputID); }

double TPathPoint::OutputVelocity(double omega) const { return OutputInputRatio() * omega; }

double TPathPoint::PathVelocity(double omega) const {
  const TComplexPoint* pole = GetPole();
  if (!pole) return 0;
  if (pole->Inf) {
    // Pole at infinity: the output translates, so every point moves like the input-output centre.
    // That centre turns about the ground-input centre at omega.
    const TComplexPoint* io = GetIC(InputID, OutputID);
    const TComplexPoint* gi = GetIC(GroundID, InputID);
    if (!io || !gi) return 0;
    return Difference(*io, *gi).Abs() * std::fabs(omega);
  }
  // Otherwise the speed is the radius to the pole times the output's angular speed. fabs keeps the
  // result non-negative.
  return Difference(*this, *pole).Abs() * std::fabs(OutputInputRatio() * omega);
}

void TPathPoint::ReadFromText(std::istream& in) {
  TProjectReader r(in, ClassName());
  r.Section("[PathPoint]");
  TPrePoint::ReadFromText(in);
  r.Version();
  // Fields are read in the same order WriteToText writes them.
  Time = r.Real();
  InAngle = r.Real();
  OutAngle = r.Real();
  TransAngle = r.Real();
  PathLength = r.Real();
  Deviation = r.Real();
  GroundID = r.Int();
  InputID = r.Int();
  OutputID = r.Int();
  // A type without a count of centres would leave the records after it misread.
  SetMechType(uint8_t(r.Int(0, kLastMechType)));
  for (auto& centre : fICs) {
    try {
      centre->ReadFromText(in);
    } catch (const EFileReadError&) {
      // A bad centre record is reported through the reader instead of escaping as EFileReadError.
      r.Fail();
    }
  }
  // The point now matches its record.
  Modified = false;
}

void TPathPoint::WriteToText(std::ostream& out) const {
  TProjectWriter w(out);
  w.Line("[PathPoint]");
  TPrePoint::WriteToText(out);
  w.Version();
  w.Real(Time, " Time");
  w.Real(InAngle, " In");
  w.Real(OutAngle, " Out");
  w.Real(TransAngle, " Trans");
  w.Real(PathLength, " L");
  w.Real(Deviation, " E");
  w.Int(GroundID);
  w.Int(InputID);
  w.Int(OutputID);
  w.Int(fMechType, " MT");
  for (const auto& centre : fICs) centre->WriteToText(out);
  // Writing counts as saved, which is why this const method can clear Modified.
  Modified = false;
}

TComplex& TPathPoint::Assign(const TComplex& source) {
  TPrePoint::Assign(source);
  const auto* point = dynamic_cast<const TPathPoint*>(&source);
  // A source of another class brings only the base fields. Self-assignment also stops here,
  // because SetMechType would wipe the centres before they could be copied.
  if (!point || point == this) return *this;
  Time = point->Time;
  InAngle = point->InAngle;
  OutAngle = point->OutAngle;
  TransAngle = point->TransAngle;
  PathLength = point->PathLength;
  Deviation = point->Deviation;
  GroundID = point->GroundID;
  InputID = point->InputID;
  OutputID = point->OutputID;
  // Sizes fICs to the source's count, so the index loop below stays inside both vectors.
  SetMechType(point->fMechType);
  for (size_t k = 0; k < fICs.size(); ++k) fICs[k]->Assign(*point->fICs[k]);
  return *this;
}

void TPathPoint::Clear() {
  TPrePoint::Clear();
  // The centre vector and its size stay; only each centre's value is cleared.
  for (auto& centre : fICs) centre->Clear();
}

TPathPoint* TPathPoint::Clone() const {
  auto* copy = new TPathPoint();
  copy->Assign(*this);
  return copy;
}

void TPathPoint::Draw(shared::TCanvas2D& canvas) const {
  const TComplexPoint* pole = GetPole();
  // Nothing is drawn when the option is off or the pole is missing or at infinity.
  if (!AppOptions.ShowInstantCenters || !pole || pole->Inf) return;
  if (IsSelected()) {
    canvas.SetPen(shared::kLime);
    TPrePoint::Draw(canvas);
    // A selected point shows itself and a larger pole marker; other points show only a small pole
    // marker.
    canvas.Marker(*pole, shared::kMarkerSquare, 3);
  } else {
    canvas.SetPen(kPoleColor);
    canvas.Marker(*pole, shared::kMarkerSquare, 1);
  }
}

// TPathPointList

TPathPointList::TPathPointList(int32_t capacity) : TComplexPointList(capacity) {
  Name = "PathPoints";
  SelectOnAdd = false;
  Connect = true;
  ShowPoints = true;
  Color = 0xFF0000;
}

std::unique_ptr<TComplexPoint> TPathPointList::NewItem() const { return std::make_unique<TPathPoint>(); }

TPathPoint* TPathPointList::GetPathPoint(int32_t i) const { return static_cast<TPathPoint*>(Items(i)); }

TPathPoint* TPathPointList::GetSelectedPathPoint() const { return static_cast<TPathPoint*>(Selected()); }

TComplexPoint* TPathPointList::Add(std::unique_ptr<TComplexPoint> item) {
  // Points of another class are copied into a new TPathPoint, so the static casts in GetPathPoint
  // always hold.
  if (item && !dynamic_cast<TPathPoint*>(item.get())) {
    auto point = std::make_unique<TPathPoint>();
    point->Assign(*item);
    item = std::move(point);
  }
  auto* added = static_cast<TPathPoint*>(TComplexPointList::Add(std::move(item)));
  if (!added) return nullptr;
  // Indexes start at 1, so the first point finds no previous point and gets nullptr.
  const TPathPoint* previous = GetPathPoint(added->Index() - 1);
  if (!previous) {
    added->PathLength = 0;
    added->In = 0;
    added->Out = 0;
  } else {
    added->PathLength = previous->PathLength + Difference(*added, *previous).Abs();
    // AngleStep keeps each step within half a turn, so In and Out run on across the wrap. InAngle
    // 3.0 followed by -3.0 adds 0.283, not -6.0.
    added->In = previous->In + AngleStep(previous->InAngle, added->InAngle);
    added->Out = previous->Out + AngleStep(previous->OutAngle, added->OutAngle);
  }
  return added;
}

// Accumulated length of the last point; 0 for fewer than two points.
double TPathPointList::TotalPathLength() const { return Count() < 2 ? 0 : GetPathPoint(Count())->PathLength; }

void TPathPointList::NormalizeParameters() {
  const double total = TotalPathLength();
  // Stops before the last point, which is set to exactly 1 below so rounding cannot leave it
  // short. For example, lengths 0, 3, 5, 10 give s = 0, 0.3, 0.5, 1.
  for (int32_t i = 1; i < Count(); ++i) {
    TPathPoint& p = *GetPathPoint(i);
    // A path of no length (the output point stood still) has no length fraction.
    p.s = total > 0 ? p.PathLength / total : 0;
  }
  if (Count() > 0) GetPathPoint(Count())->s = 1.0;
}

void TPathPointList::MakeSummary(const TSpline& curve, TErrorObject& error) {
  NormalizeParameters();
  error.Area = 0;
  // The rotation products start at 1 and stay there on a perfect match. Each step multiplies them
  // by 1 plus a gap between 0 and 4.
  error.OutRot = 1.0;
  error.InRot = 1.0;
  if (Count() < 2) {
    // With fewer than two points there is no strip, and kDivisionByZero marks the area as
    // unusable.
    error.Area = shared::kDivisionByZero;
    if (Count() == 1) GetPathPoint(1)->Deviation = 0;
    return;
  }
  // The first point has no step before it, so its deviation is not measured.
  GetPathPoint(1)->Deviation = 0;
  // The strip between path and curve, two triangles a step: (P(a-1), P(a), Q(a)) over the
  // path's step and (P(a-1), Q(a), Q(a-1)) over the curve's.
  TPrePoint q;
  curve.PointAt(q, GetPathPoint(1)->s);
  TComplex before(q.X, q.Y);
  TComplex deviationBefore = Difference(before, *GetPathPoint(1));
  for (int32_t a = 2; a <= Count(); ++a) {
    TPathPoint& p = *GetPathPoint(a);
    curve.PointAt(q, p.s);
    const TComplex d = Difference(q, p);
    p.Deviation = d.Abs();
    // Half the absolute cross product of two triangle sides is the triangle's area, hence the 0.5
    // below.
    const double alongPath = std::fabs(Difference(*GetPathPoint(a - 1), p).Cross(d));
    const double alongCurve = std::fabs(Difference(before, q).Cross(deviationBefore));
    error.Area += 0.5 * (alongPath + alongCurve);
    // Output rotations count only when the curve prescribes them. Input rotations count only when
    // prescribed point by point rather than as a total.
    if (curve.Out) error.OutRot *= 1 + UnitGap2(q.Out, p.Out);
    if (curve.In && !curve.InTotal) error.InRot *= 1 + UnitGap2(q.In, p.In);
    // The current curve point and deviation become the previous ones for the next step.
    before.SetXY(q.X, q.Y);
    deviationBefore = d;
  }
}

double TPathPointList::DistanceFrom(const TComplex& point) const {
  if (Count() < 1) return shared::kDivisionByZero;
  // Starting from point 1 also covers a single-point list, which has no segment.
  double nearest = Difference(point, *GetPathPoint(1)).Abs();
  for (int32_t a = 2; a <= Count(); ++a)
    nearest = std::min(nearest, std::sqrt(shared::SegmentDistance2(point, *GetPathPoint(a - 1), *GetPathPoint(a))));
  return nearest;
}

double TPathPointList::MinTransmissionAngle() const {
  // Starting at pi means an empty list returns pi.
  double smallest = std::numbers::pi;
  for (int32_t i = 1; i <= Count(); ++i) smallest = std::min(smallest, GetPathPoint(i)->TransAngle);
  return smallest;
}

template <class Velocity>
double TPathPointList::AlongPath(int32_t i, double dt, Velocity velocity) const {
  // An invalid index, or a dt that is zero, negative or NaN, gives 0.
  if (!IsValidIndex(i) || !(dt > 0)) return 0;
  const int32_t next = std::min(i + 1, Count());
  const int32_t before = i == 1 ? 1 : i - 1;
  const bool central = i > 1 && i < Count();
  // Central difference inside the list, one-sided at the ends. For velocities 2, 4, 8 and dt 0.5:
  // point 2 gives 6, point 1 gives 4, point 3 gives 8. A single point gives 0.
  return (velocity(*GetPathPoint(next)) - velocity(*GetPathPoint(before))) / (central ? 2 * dt : dt);
}

double TPathPointList::OutputAcceleration(int32_t i, double dt, double omega) const {
  return AlongPath(i, dt, [omega](const TPathPoint& p) { return p.OutputVelocity(omega); });
}

double TPathPointList::PathAcceleration(int32_t i, double dt, double omega) const {
  return AlongPath(i, dt, [omega](const TPathPoint& p) { return p.PathVelocity(omega); });
}

void TPathPointList::WriteHtml(std::ostream& out, const TGraphPaintBox& graph) const {
  const shared::TConvert& convert = shared::Convert();
  const std::string end = shared::kLineEnd;
  const std::string length = convert.UnitLabel(shared::cuLength);
  out << "<table border=\"2\" bordercolor=\"#000000\" width=\"100%\">" << end;
  out << "<tr><td colspan=\"8\" bgcolor=\"#FFFFCC\"><font face=\"Arial\" size=\"4\">Path "
         "points</font></td></tr>"
      << end;
  out << "<tr>" << end;
  out << "<td width=\"9%\">Nr.</td>" << end;
  out << "<td width=\"13%\">Time" << convert.UnitLabel(shared::cuTime) << "</td>" << end;
  out << "<td width=\"13%\">Input Rotation" << convert.UnitLabel(shared::cuAngle) << "</td>" << end;
  out << "<td width=\"13%\">Path x " << length << "</td>" << end;
  out << "<td width=\"13%\">Path y " << length << "</td>" << end;
  // The graph's title is escaped because it is user text placed in HTML.
  out << "<td width=\"13%\">" << shared::HtmlEscape(graph.YTitle) << " " << convert.UnitLabel(graph.YUnit)
      << "</td>" << end;
  out << "<td width=\"13%\">IC x " << length << "</td>" << end;
  out << "<td width=\"13%\">IC y " << length << "</td>" << end;
  out << "</tr>" << end;
  auto cell = [&](const std::string& text) { out << "<td>" << text << "</td>" << end; };
  for (int32_t i = 1; i <= Count(); ++i) {
    const TPathPoint& p = *GetPathPoint(i);
    out << "<tr>" << end;
    cell(std::to_string(i));
    cell(convert.FormatSI(shared::cuTime, p.Time));
    cell(convert.FormatSI(shared::cuAngle, p.In));
    cell(convert.FormatSI(shared::cuLength, p.X));
    cell(convert.FormatSI(shared::cuLength, p.Y));
    // The graph's values count from 0, the points from 1.
    cell(convert.FormatSI(graph.YUnit, graph.Value(i - 1)));
    const TComplexPoint* pole = p.GetPole();
    // A dash when the mechanism has no valid pole; "infinity" when the pole is at infinity.
    if (!pole) {
      cell("-");
      cell("-");
    } else if (pole->Inf) {
      cell("infinity");
      cell("infinity");
    } else {
      cell(convert.FormatSI(shared::cuLength, pole->X));
      cell(convert.FormatSI(shared::cuLength, pole->Y));
    }
    out << "</tr>" << end;
  }
  out << "</table>" << end << "<p></p>" << end;
}

void TPathPointList::Read(std::istream& in) {
  TComplexPointList::Read(in);
  TProjectReader r(in, "TPathPointList");
  // Skips the version line that Write adds after the base list record.
  r.Skip();
  fModified = false;
}

void TPathPointList::Write(std::ostream& out) {
  TComplexPointList::Write(out);
  TProjectWriter w(out);
  w.Version();
}

}  // namespace vesk
