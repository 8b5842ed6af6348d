// DXF entities: their groups, drawing, extents, and the reader of entity lists.
#include "shared/dxf/DXFEntity.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "shared/Canvas2D.h"
#include "shared/dxf/DXFBlock.h"
#include "shared/dxf/DXFTable.h"

namespace shared {

namespace {

// One full turn in radians: the step base of circles, the range arc sweeps are brought into, and
// the period used to find arc axis points.
constexpr double kTwoPi = 2 * std::numbers::pi;

// Text taller than this many pixels is not drawn: a font of millions of pixels would stall the
// painter, and nothing of it would be legible anyway.
constexpr int kMaxTextPixels = 5000;

// Nesting of INSERTs being drawn or measured, and the work left: a self-inserting block stops at
// once, a deep chain at the cap, and a block inserted many times by blocks inserted many times
// stays bounded in work. The work is counted in entities met inside inserted blocks; a walk of a
// whole drawing shares one budget that grows with the drawing's size, so 100,000 inserts of a
// block that fans out cost no more than a drawing of that size may; an INSERT drawn or measured
// on its own gets the base budget.
constexpr int kMaxInsertDepth = 32;
// Budget of a lone INSERT outside any walk, and the floor of every walk's budget.
constexpr int64_t kInsertBudget = 1000000;
// Each entity of the drawing and of its blocks adds this much to a walk's budget, e.g. 5,000
// entities give 1,000,000 + 40,000.
constexpr int64_t kInsertBudgetPerEntity = 8;
// Thread-local so that drawings measured or drawn on different threads keep separate depths and
// budgets.
thread_local int gInsertDepth = 0;
thread_local int64_t gInsertBudget = 0;
// Set only while a TDXFInsertWalk is open; it stops the guard from resetting the budget at the
// outermost level.
thread_local bool gInsertWalk = false;

// Enters a block for one INSERT while it lives. Entered() is false when the block must be skipped,
// and then the destructor undoes nothing.
class TInsertGuard {
 public:
  explicit TInsertGuard(const TDXFBlock* block) : FBlock(block) {
    // Refuses a missing block, a block already being walked (an INSERT of itself, directly or
    // through others, stops here at once) and nesting at the depth cap.
    if (block == nullptr || block->Busy || gInsertDepth >= kMaxInsertDepth) return;
    // Outside a walk, each outermost INSERT starts from the base budget; inside a walk the shared
    // budget is kept.
    if (gInsertDepth == 0 && !gInsertWalk) gInsertBudget = kInsertBudget;
    if (gInsertBudget <= 0) return;
    // Entering costs one plus the block's item count, e.g. a block of 9 entities costs 10. The
    // budget may go below zero, and then the next guard refuses. The destructor never gives it
    // back, so the budget only shrinks.
    gInsertBudget -= 1 + block->Count();
    ++gInsertDepth;
    // Marks the block so that a nested INSERT of the same block is refused until this guard ends.
    block->Busy = true;
    FEntered = true;
  }
  // Only a guard that entered clears Busy and the depth, in reverse of the constructor.
  ~TInsertGuard() {
    if (!FEntered) return;
    FBlock->Busy = false;
    --gInsertDepth;
  }
  TInsertGuard(const TInsertGuard&) = delete;
  TInsertGuard& operator=(const TInsertGuard&) = delete;
  bool Entered() const { return FEntered; }

 private:
  const TDXFBlock* FBlock;
  bool FEntered = false;
};

// DXF text has no background: the brush is clear while it is drawn, then given back, so the
// brush a view fills its links with does not box the text in.
class TClearBrush {
 public:
  // The current brush is copied first, so the destructor can restore it exactly; only the style
  // changes to clear, and the colour is kept.
  explicit TClearBrush(TCanvas2D& canvas) : FSurface(canvas.Surface()), FBrush(FSurface.Brush()) {
    FSurface.SetBrush(TBrush{FBrush.Color, TBrushStyle::Clear});
  }
  ~TClearBrush() { FSurface.SetBrush(FBrush); }
  TClearBrush(const TClearBrush&) = delete;
  TClearBrush& operator=(const TClearBrush&) = delete;

 private:
  TPaintSurface& FSurface;
  const TBrush FBrush;
};

// Grows the box to hold p. A NaN coordinate leaves that side unchanged, since std::min and
// std::max return their first argument when the comparison is false.
void Widen(TComplex& min, TComplex& max, const TComplex& p) {
  min.X = std::min(min.X, p.X);
  min.Y = std::min(min.Y, p.Y);
  max.X = std::max(max.X, p.X);
  max.Y = std::max(max.Y, p.Y);
}

// The point at angle (radians, counter-clockwise) and radius from centre.
TComplex Polar(const TComplex& centre, double radius, double angle) {
  return TComplex(centre.X + radius * std::cos(angle), centre.Y + radius * std::sin(angle));
}

void Segment(TCanvas2D& canvas, const TComplex& a, const TComplex& b) {
  canvas.MoveTo(a);
  canvas.LineTo(b);
}

// Strings of different lengths are unequal, since the four-iterator std::equal compares lengths.
// The unsigned char cast keeps std::toupper defined for bytes above 127.
bool EqualNoCase(const std::string& a, const char* b) {
  const std::string other(b);
  return std::equal(a.begin(), a.end(), other.begin(), other.end(),
                    [](char x, char y) { return std::toupper((unsigned char)x) == std::toupper((unsigned char)y); });
}

// Splits at "\P" or "\p" and always yields at least one line. "A\PB" gives "A", "B"; a trailing
// "\P" gives an empty last line; a backslash not followed by P stays in the text.
std::vector<std::string> SplitParagraphs(const std::string& text) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'P' || text[i + 1] == 'p')) {
      lines.emplace_back();
      ++i;
    } else {
      lines.back() += text[i];
    }
  }
  return lines;
}

}  // namespace

uint32_t DXFIndexColor(int32_t index) {
  static const uint32_t kColors[] = {255,      65535,   65280,   16776960, 16711680, 16711935,
                                     0,        8421376, 8388608, 128,      32768};
  // Indices 1 to 11 pick from the table; 0, 256, negatives and all others give 0.
  return index >= 1 && index <= 11 ? kColors[index - 1] : 0;
}

// ---- TDXFEntity

TDXFEntity::TDXFEntity(const TDXFProfile& profile, int pointCount)
    : PointCount(pointCount), Points(size_t(pointCount)), FProfile(&profile) {
  Name = "ENTITY";
  // Qualified, so the base defaults run here and also set the pen colour through SetColorIndex.
  TDXFEntity::SetDefaults();
}

void TDXFEntity::SetDefaults() {
  LineTypeName = "BYLAYER";
  Layer.clear();
  Elevation = 0;
  Thickness = 0;
  // Sets ColorIndex and the pen colour together; assigning ColorIndex alone would leave the pen
  // unchanged.
  SetColorIndex(0);
  PaperSpace = 0;
  Extrusion.SetXYZ(0, 0, 1);
}

void TDXFEntity::SetColorIndex(int32_t index) {
  ColorIndex = index;
  // A profile with a fixed pen gives every entity that colour, whatever its index.
  Pen.Color = int32_t(FProfile->FixedPen ? FProfile->FixedPenColor : DXFIndexColor(index));
}

// Subclasses call this first, so every group of every entity passes the finiteness check at the
// end.
void TDXFEntity::ReadGroup(const TDXFGroup& group) {
  switch (group.Code) {
    case 6:
      LineTypeName = group.StringValue;
      break;
    case 8:
      Layer = group.StringValue;
      break;
    case 38:
      Elevation = group.ScaledValue();
      break;
    case 39:
      Thickness = group.ScaledValue();
      break;
    case 62:
      SetColorIndex(group.IntValue);
      break;
    case 67:
      PaperSpace = group.IntValue;
      break;
    case 100:
      SubclassMarker = group.StringValue;
      break;
    case 210:
      Extrusion.X = group.ScaledValue();
      break;
    case 220:
      Extrusion.Y = group.ScaledValue();
      break;
    case 230:
      Extrusion.Z = group.ScaledValue();
      break;
    default:
      break;
  }
  // Checked for any code whose value is real, including codes the switch and the subclasses
  // ignore. One non-finite value refuses the whole entity.
  if (group.ValueKind(group.Code) == TDXFValueKind::Real && !std::isfinite(group.ScaledValue())) Refused = true;
}

// Codes base to base+count−1 set X of point code−base, and the same plus 10 set Y. For LINE (base
// 10, count 2): 10→P0.X, 11→P1.X, 20→P0.Y, 21→P1.Y, while 30 gives i = 20 and j = 10 and is not
// taken. Either coordinate sets the point's bit in FGiven.
bool TDXFEntity::ReadPointGroup(const TDXFGroup& group, int32_t base, int count) {
  // In 64 bits: any 32-bit code may come from a file.
  const int64_t i = int64_t(group.Code) - base;
  if (i >= 0 && i < count && i < PointCount) {
    Points[size_t(i)].X = group.ScaledValue();
    FGiven |= 1u << i;
    return true;
  }
  const int64_t j = i - 10;
  if (j >= 0 && j < count && j < PointCount) {
    Points[size_t(j)].Y = group.ScaledValue();
    FGiven |= 1u << j;
    return true;
  }
  return false;
}

// The base part is assigned first. A source that is not an entity contributes only that part.
void TDXFEntity::Assign(const TGeneralObject* source) {
  TGeneralObject::Assign(source);
  const auto* entity = dynamic_cast<const TDXFEntity*>(source);
  if (entity == nullptr) return;
  LineTypeName = entity->LineTypeName;
  Layer = entity->Layer;
  Elevation = entity->Elevation;
  Thickness = entity->Thickness;
  ColorIndex = entity->ColorIndex;
  PaperSpace = entity->PaperSpace;
  Extrusion = entity->Extrusion;
}

// The copy is a plain TDXFEntity with this profile, whatever the class of the source.
std::unique_ptr<TGeneralObject> TDXFEntity::Clone() const {
  auto copy = std::make_unique<TDXFEntity>(*FProfile);
  copy->Assign(this);
  return copy;
}

void TDXFEntity::PrepareEntityPen(TCanvas2D& canvas) {
  // The bound line type sets the pen style; with none bound, the pen keeps its current style.
  if (LineType != nullptr) Pen.Style = LineType->PenStyle();
  PreparePen(canvas);
}

bool TDXFEntity::Drawable(const TDXFTransForm* transform) const {
  // What the extent leaves out for lying beyond the double range is not drawn either. The points
  // are only looked at, so one buffer serves every entity drawn.
  thread_local std::vector<TComplex> points;
  // Thread-local keeps threads apart. Nested INSERT drawing cannot clash with the buffer, because
  // Drawable has finished with it before DrawGeometry runs.
  return Usable() && MappedExtent(transform, points);
}

void TDXFEntity::Draw(TCanvas2D& canvas) {
  // No transform: points are drawn as stored.
  if (!Drawable(nullptr)) return;
  PrepareEntityPen(canvas);
  DrawGeometry(canvas, nullptr);
}

void TDXFEntity::DrawTransformed(TCanvas2D& canvas, const TDXFTransForm& transform) {
  if (!Drawable(&transform)) return;
  PrepareEntityPen(canvas);
  DrawGeometry(canvas, &transform);
}

// A plain entity (an unknown keyword) draws nothing, but its Points still count in the extent.
void TDXFEntity::DrawGeometry(TCanvas2D&, const TDXFTransForm*) {}

TComplex TDXFEntity::Mapped(const TComplex& p, const TDXFTransForm* transform) const {
  // Without a transform, the point is returned unchanged.
  return transform ? transform->Applied(p) : TComplex(p.X, p.Y);
}

void TDXFEntity::ExtentPoints(std::vector<TComplex>& points) const {
  points.insert(points.end(), Points.begin(), Points.end());
}

void TDXFEntity::UpdateExtent(TComplex& min, TComplex& max) const { UpdateExtentThrough(min, max, nullptr); }

// The buffer is cleared first, so one vector can serve many calls.
bool TDXFEntity::MappedExtent(const TDXFTransForm* transform, std::vector<TComplex>& points) const {
  points.clear();
  ExtentPoints(points);
  if (transform != nullptr && Curved() && !points.empty()) {
    // The curve lies in the box of its extreme points; the mapped box holds the mapped curve.
    TComplex lo = points.front(), hi = points.front();
    for (const TComplex& p : points) Widen(lo, hi, p);
    // Example: a circle of radius 1 at the origin gives (−1,−1) and (1,1). Its four corners,
    // turned 45°, reach ±√2 and still hold the turned circle, while the two corners alone would
    // not.
    points = {lo, TComplex(hi.X, lo.Y), hi, TComplex(lo.X, hi.Y)};
  }
  bool finite = true;
  for (TComplex& p : points) {
    // Even finite stored points can overflow here, e.g. a coordinate of 1e300 through a scale of
    // 1e10 becomes infinite.
    p = Mapped(p, transform);
    finite = finite && std::isfinite(p.X) && std::isfinite(p.Y);
  }
  return finite;
}

// All or nothing: the box grows only when every mapped point is finite. Otherwise nothing is
// widened.
bool TDXFEntity::WidenByOwnPoints(TComplex& min, TComplex& max, const TDXFTransForm* transform,
                                  std::vector<const TDXFEntity*>* offRange) const {
  if (!Usable()) return false;
  std::vector<TComplex> points;
  if (!MappedExtent(transform, points)) {
    if (offRange != nullptr) offRange->push_back(this);
    return false;
  }
  for (const TComplex& p : points) Widen(min, max, p);
  return true;
}

void TDXFEntity::UpdateExtentThrough(TComplex& min, TComplex& max, const TDXFTransForm* transform,
                                     std::vector<const TDXFEntity*>* offRange) const {
  // The base ignores the result; TDXFInsert overrides this to go on into its block.
  WidenByOwnPoints(min, max, transform, offRange);
}

// ---- LINE, POINT

TDXFLine::TDXFLine(const TDXFProfile& profile) : TDXFEntity(profile, 2) { Name = "LINE"; }

void TDXFLine::ReadGroup(const TDXFGroup& group) {
  TDXFEntity::ReadGroup(group);
  // The common codes first, then points 0 and 1.
  ReadPointGroup(group, 10, 2);
}

void TDXFLine::DrawGeometry(TCanvas2D& canvas, const TDXFTransForm* transform) {
  Segment(canvas, Mapped(Points[0], transform), Mapped(Points[1], transform));
}

TDXFPoint::TDXFPoint(const TDXFProfile& profile) : TDXFEntity(profile, 1) { Name = "POINT"; }

void TDXFPoint::ReadGroup(const TDXFGroup& group) {
  TDXFEntity::ReadGroup(group);
  // Code 50 is not a point code here, so it reaches the angle.
  if (!ReadPointGroup(group, 10, 1) && group.Code == 50) Angle = group.AngleRadians();
}

void TDXFPoint::DrawGeometry(TCanvas2D& canvas, const TDXFTransForm* transform) {
  canvas.Marker(Mapped(Points[0], transform), kMarkerSquare, 1);
}

// ---- CIRCLE, ARC

TDXFCircle::TDXFCircle(const TDXFProfile& profile) : TDXFEntity(profile, 1) { Name = "CIRCLE"; }

void TDXFCircle::ReadGroup(const TDXFGroup& group) {
  TDXFEntity::ReadGroup(group);
  // Group 40 is taken only after the point groups, which at base 10 and count 1 are just 10 and
  // 20.
  if (!ReadPointGroup(group, 10, 1) && group.Code == 40) Radius = group.ScaledValue();
}

void TDXFCircle::DrawGeometry(TCanvas2D& canvas, const TDXFTransForm* transform) {
  // Transformed drawing takes its own segment count from the profile.
  const int n = transform ? Profile().CircleSegmentsTransformed : Profile().CircleSegments;
  // k == n repeats the start angle at 2π and closes the polygon.
  for (int k = 0; k <= n; ++k) {
    const TComplex p = Mapped(Polar(Points[0], Radius, kTwoPi * k / n), transform);
    if (k == 0)
      canvas.MoveTo(p);
    else
      canvas.LineTo(p);
  }
}

// Two opposite box corners, centre ± radius. Because Curved is true, a transform maps all four
// corners of this box.
void TDXFCircle::ExtentPoints(std::vector<TComplex>& points) const {
  const TComplex& c = Points[0];
  points.push_back(TComplex(c.X - Radius, c.Y - Radius));
  points.push_back(TComplex(c.X + Radius, c.Y + Radius));
}

TDXFArc::TDXFArc(const TDXFProfile& profile) : TDXFCircle(profile) { Name = "ARC"; }

void TDXFArc::ReadGroup(const TDXFGroup& group) {
  // The centre and radius come from the circle reader; then the two angles.
  TDXFCircle::ReadGroup(group);
  if (group.Code == 50)
    StartAngle = group.AngleRadians();
  else if (group.Code == 51)
    EndAngle = group.AngleRadians();
}

double TDXFArc::Sweep() const {
  // The argument of e^{i·end} / e^{i·start}.
  const double d = EndAngle - StartAngle;
  // atan2 of sin and cos brings d into (−π, π]; adding a turn to negatives gives [0, 2π). Start
  // 350°, end 10° gives 20°; start 10°, end 350° gives 340°; equal angles give 0.
  double sweep = std::atan2(std::sin(d), std::cos(d));
  if (sweep < 0) sweep += kTwoPi;
  return sweep;
}

int TDXFArc::SegmentCount() const {
  // If the profile gives 72 segments per turn, a 90° sweep gives 18. std::nearbyint rounds to
  // nearest.
  const double n = std::nearbyint(std::fabs(Sweep()) * Profile().ArcSegmentsPerTurn / kTwoPi);
  // Also a sweep that is no number (angles that are not finite) gives one segment.
  return n >= 1 ? int(n) : 1;
}

void TDXFArc::DrawGeometry(TCanvas2D& canvas, const TDXFTransForm* transform) {
  const int n = SegmentCount();
  // Steps counter-clockwise from StartAngle; k == n lands on StartAngle + sweep, the end.
  const double step = Sweep() / n;
  for (int k = 0; k <= n; ++k) {
    const TComplex p = Mapped(Polar(Points[0], Radius, StartAngle + k * step), transform);
    if (k == 0)
      canvas.MoveTo(p);
    else
      canvas.LineTo(p);
  }
}

void TDXFArc::ExtentPoints(std::vector<TComplex>& points) const {
  const double sweep = Sweep();
  points.push_back(Polar(Points[0], Radius, StartAngle));
  points.push_back(Polar(Points[0], Radius, StartAngle + sweep));
  for (int k = 0; k < 4; ++k) {
    const double axis = k * std::numbers::pi / 2;
    // from is the counter-clockwise distance from the start to the axis, in [0, 2π). Start 80°
    // with sweep 20°: the 90° axis is 10° away and is added; the 0° axis is 280° away and is not.
    double from = std::fmod(axis - StartAngle, kTwoPi);
    if (from < 0) from += kTwoPi;
    if (from <= sweep) points.push_back(Polar(Points[0], Radius, axis));
  }
}

// ---- TRACE, SOLID

TDXFTrace::TDXFTrace(const TDXFProfile& profile) : TDXFEntity(profile, 4) { Name = "TRACE"; }

void TDXFTrace::ReadGroup(const TDXFGroup& group) {
  TDXFEntity::ReadGroup(group);
  // Points 0 to 3 from codes 10 to 13 and 20 to 23.
  ReadPointGroup(group, 10, 4);
}

void TDXFTrace::DrawGeometry(TCanvas2D& canvas, const TDXFTransForm* transform) {
  canvas.MoveTo(Mapped(Points[0], transform));
  // The outline runs 0→1→2→3 and back to 0.
  for (int k : {1, 2, 3, 0}) canvas.LineTo(Mapped(Points[size_t(k)], transform));
}

// SOLID reads, draws and measures as TRACE.
TDXFSolid::TDXFSolid(const TDXFProfile& profile) : TDXFTrace(profile) { Name = "SOLID"; }

// ---- TEXT, MTEXT

TDXFText::TDXFText(const TDXFProfile& profile) : TDXFEntity(profile, 2) { Name = "TEXT"; }

void TDXFText::ReadGroup(const TDXFGroup& group) {
  TDXFEntity::ReadGroup(group);
  // Point groups are consumed first and never reach the switch.
  if (ReadPointGroup(group, 10, 2)) return;
  switch (group.Code) {
    case 1:
      Name = group.DecodeText();
      break;
    case 7:
      // Compared without case, so "standard" also becomes Arial.
      Style = EqualNoCase(group.StringValue, "STANDARD") ? "Arial" : group.StringValue;
      break;
    case 40:
      Height = group.ScaledValue();
      break;
    case 50:
      Rotation = group.AngleRadians();
      break;
    case 72:
      HorizontalJustification = group.IntValue;
      break;
    case 73:
      VerticalJustification = group.IntValue;
      break;
    default:
      break;
  }
}

void TDXFText::DrawGeometry(TCanvas2D& canvas, const TDXFTransForm* transform) {
  // Checked before any font or brush change, so a skipped text leaves the canvas as it was.
  if (canvas.WorldToPixels(Height) > kMaxTextPixels) return;
  // The brush stays clear until the function returns, on either path.
  const TClearBrush clear(canvas);
  canvas.SetFontName(Style);
  canvas.SetFontColor(DrawColor());
  canvas.SetFontHeight(Height);
  if (Profile().UnrotatedText) {
    // Any non-zero justification anchors the text at the alignment point; plain left and baseline
    // text uses the insertion point.
    const TComplex& at = HorizontalJustification != 0 || VerticalJustification != 0 ? Points[1] : Points[0];
    canvas.AlignedText(Mapped(at, transform), HorizontalJustification, Name, VerticalJustification);
    return;
  }
  // The text turns with the transform as well as by its own rotation.
  const double angle = Rotation + (transform ? transform->Angle : 0);
  canvas.RotatedText(Mapped(Points[0], transform), Mapped(Points[1], transform), Name, angle,
                     VerticalJustification, HorizontalJustification);
}

void TDXFText::ExtentPoints(std::vector<TComplex>& points) const {
  points.push_back(Points[0]);
  // Bit 1 is point 1, set only by a group 11 or 21.
  if (FGiven & 2u) points.push_back(Points[1]);
}

TDXFMText::TDXFMText(const TDXFProfile& profile) : TDXFEntity(profile, 2) { Name = "MTEXT"; }

void TDXFMText::ReadGroup(const TDXFGroup& group) {
  TDXFEntity::ReadGroup(group);
  if (ReadPointGroup(group, 10, 2)) return;
  switch (group.Code) {
    case 1:
      // A long text comes in groups 3 of 250 characters, then its end in group 1.
      Name = DecodeDXFText(ExtraText + group.StringValue);
      // Lines is rebuilt from the decoded text each time group 1 arrives.
      Lines = SplitParagraphs(Name);
      break;
    case 3:
      ExtraText += group.StringValue;
      break;
    case 7:
      Style = group.StringValue;
      break;
    case 40:
      Height = group.ScaledValue();
      break;
    case 41:
      ReferenceWidth = group.ScaledValue();
      break;
    case 50:
      Rotation = group.AngleRadians();
      break;
    case 71:
      Attachment = group.IntValue;
      break;
    case 72:
      DrawingDirection = group.IntValue;
      break;
    default:
      break;
  }
}

void TDXFMText::DrawGeometry(TCanvas2D& canvas, const TDXFTransForm* transform) {
  if (canvas.WorldToPixels(Height) > kMaxTextPixels) return;
  const TClearBrush clear(canvas);
  canvas.SetFontName(Style);
  canvas.SetFontColor(DrawColor());
  canvas.SetFontHeight(Height);
  if (Profile().UnrotatedText) {
    for (size_t i = 0; i < Lines.size(); ++i) {
      // Each line is one Height lower than the one before, in the entity's own coordinates before
      // mapping, e.g. Height 2.5 puts the third line at Y − 5.
      const TComplex at(Points[0].X, Points[0].Y - double(i) * Height);
      canvas.AnchoredText(Mapped(at, transform), Attachment, Lines[i]);
    }
    return;
  }
  const double angle = Rotation + (transform ? transform->Angle : 0);
  // All the lines go to the canvas at once, turned by the rotation plus that of the transform.
  canvas.TextList(Mapped(Points[0], transform), Attachment, Lines, angle);
}

void TDXFMText::ExtentPoints(std::vector<TComplex>& points) const { points.push_back(Points[0]); }

// ---- POLYLINE, VERTEX

TDXFVertex::TDXFVertex(const TDXFProfile& profile) : TDXFEntity(profile, 1) {}

void TDXFVertex::ReadGroup(const TDXFGroup& group) {
  TDXFEntity::ReadGroup(group);
  if (ReadPointGroup(group, 10, 1)) return;
  if (group.Code == 40)
    StartWidth = group.FloatValue;
  else if (group.Code == 41)
    EndWidth = group.FloatValue;
}

// No points of its own; its geometry is in Vertices.
TDXFPolyline::TDXFPolyline(const TDXFProfile& profile) : TDXFEntity(profile, 0) { Name = "POLYLINE"; }

void TDXFPolyline::ReadGroup(const TDXFGroup& group) {
  TDXFEntity::ReadGroup(group);
  // Bit 1 of the flags is what Closed() reads.
  if (group.Code == 70) Flags = group.IntValue;
}

TDXFVertex* TDXFPolyline::AddVertex(std::unique_ptr<TDXFVertex> vertex) {
  Vertices.push_back(std::move(vertex));
  // The vertex lives on the heap under its unique_ptr, so the pointer stays valid as Vertices
  // grows. The reader keeps it as the target of the vertex's groups.
  return Vertices.back().get();
}

bool TDXFPolyline::Usable() const {
  // One refused vertex keeps the whole polyline from being drawn and measured.
  return !Refused && std::all_of(Vertices.begin(), Vertices.end(), [](const auto& v) { return v->Usable(); });
}

void TDXFPolyline::DrawGeometry(TCanvas2D& canvas, const TDXFTransForm* transform) {
  // With fewer than two vertices nothing is drawn, though a single vertex still counts in the
  // extent.
  if (Vertices.size() < 2) return;
  canvas.MoveTo(Mapped(Vertices.front()->Points[0], transform));
  for (size_t i = 1; i < Vertices.size(); ++i) canvas.LineTo(Mapped(Vertices[i]->Points[0], transform));
  if (Closed()) canvas.LineTo(Mapped(Vertices.front()->Points[0], transform));
}

void TDXFPolyline::ExtentPoints(std::vector<TComplex>& points) const {
  for (const auto& vertex : Vertices) points.push_back(vertex->Points[0]);
}

// ---- DIMENSION

TDXFDimension::TDXFDimension(const TDXFProfile& profile) : TDXFEntity(profile, 7) { Name = "DIMENSION"; }

void TDXFDimension::ReadGroup(const TDXFGroup& group) {
  TDXFEntity::ReadGroup(group);
  // Seven definition points, codes 10 to 16 and 20 to 26.
  if (ReadPointGroup(group, 10, 7)) return;
  switch (group.Code) {
    case 1:
      Name = group.DecodeText();
      break;
    case 2:
      BlockName = group.StringValue;
      break;
    case 40:
      Value = group.ScaledValue();
      break;
    case 50:
      Angle1 = group.AngleRadians();
      break;
    case 51:
      Angle2 = group.AngleRadians();
      break;
    case 70:
      DimensionType = group.IntValue;
      break;
    default:
      break;
  }
}

void TDXFDimension::DrawGeometry(TCanvas2D& canvas, const TDXFTransForm* transform) {
  // Every point is mapped, given by the file or not.
  std::vector<TComplex> q;
  for (const TComplex& p : Points) q.push_back(Mapped(p, transform));
  // Only the low three bits choose the drawing, e.g. 33 gives 1.
  const int type = DimensionType & 7;
  if (type == 0 || type == 1) {
    TComplex d;
    // d = q0 − q3; for types 0 and 1, both extension lines are drawn along d, and the dimension
    // line joins q0 to the end of the one from q4.
    d.Sub(q[0], q[3]);
    TComplex end4, end3;
    end4.Add(q[4], d);
    end3.Add(q[3], d);
    Segment(canvas, q[4], end4);
    Segment(canvas, q[3], end3);
    Segment(canvas, q[0], end4);
  } else if (type == 2) {
    Segment(canvas, q[4], q[3]);
    Segment(canvas, q[5], q[0]);
  }
  // Every one of the seven points gets a cross and its index as a label.
  for (size_t i = 0; i < q.size(); ++i) {
    canvas.Marker(q[i], kMarkerCross, 2);
    canvas.TextLabel(q[i], 2, std::to_string(i));
  }
}

void TDXFDimension::ExtentPoints(std::vector<TComplex>& points) const {
  for (int i = 0; i < PointCount; ++i)
    if (FGiven & (1u << i)) points.push_back(Points[size_t(i)]);
}

// ---- INSERT

TDXFInsert::TDXFInsert(const TDXFProfile& profile) : TDXFEntity(profile, 1) {}

void TDXFInsert::ReadGroup(const TDXFGroup& group) {
  TDXFEntity::ReadGroup(group);
  if (ReadPointGroup(group, 10, 1)) return;
  switch (group.Code) {
    case 2:
      // Name holds the block name that Block is bound by.
      Name = group.StringValue;
      break;
    case 41:
      // Scales and spacings are kept as FloatValue.
      ScaleX = group.FloatValue;
      break;
    case 42:
      ScaleY = group.FloatValue;
      break;
    case 43:
      ScaleZ = group.FloatValue;
      break;
    case 44:
      ColumnSpacing = group.FloatValue;
      break;
    case 45:
      RowSpacing = group.FloatValue;
      break;
    case 50:
      Rotation = group.AngleRadians();
      break;
    case 66:
      AttributesFollow = group.IntValue;
      break;
    case 70:
      ColumnCount = group.IntValue;
      break;
    case 71:
      RowCount = group.IntValue;
      break;
    default:
      break;
  }
}

bool TDXFInsert::Usable() const {
  // An INSERT with no bound block stays usable; then only its insertion point is measured and
  // nothing is drawn inside.
  return !Refused &&
         (Block == nullptr || (std::isfinite(Block->BasePoint.X) && std::isfinite(Block->BasePoint.Y)));
}

TDXFTransForm TDXFInsert::OwnTransform() const {
  TDXFTransForm own;
  own.SetAll(Points[0].X, Points[0].Y, Rotation, ScaleX, ScaleY);
  if (Block != nullptr) {
    const TComplex& b = Block->BasePoint;
    // Subtracts the base point put through the insert's rotation and scale. With scale 2, no
    // rotation, base (1, 0) and insertion (5, 5), the base point would land at (7, 5); the offset
    // of (2, 0) brings it back to (5, 5).
    own.SubtractOffset(TComplex(own.M11 * b.X + own.M12 * b.Y, own.M21 * b.X + own.M22 * b.Y));
  }
  return own;
}

TDXFTransForm TDXFInsert::Placement(const TDXFTransForm* transform) const {
  TDXFTransForm placement;
  placement.Assign(transform);
  // A null transform is passed straight to Assign, so the placement then rests on OwnTransform
  // alone.
  placement.Compose(OwnTransform());
  return placement;
}

void TDXFInsert::DrawGeometry(TCanvas2D& canvas, const TDXFTransForm* transform) {
  const TDXFTransForm placement = Placement(transform);
  // Scales that multiply beyond the double range place the block nowhere.
  if (!placement.IsFinite()) return;
  // A busy block, the depth cap or a spent budget skips the block without a trace.
  const TInsertGuard guard(Block);
  if (!guard.Entered()) return;
  Block->DrawTransformed(canvas, placement);
}

void TDXFInsert::UpdateExtentThrough(TComplex& min, TComplex& max, const TDXFTransForm* transform,
                                     std::vector<const TDXFEntity*>* offRange) const {
  // A refused INSERT, or one whose block has a non-finite base point, widens nothing and is not
  // put in offRange.
  if (!Usable()) return;
  const TDXFTransForm placement = Placement(transform);
  // Scales that multiply beyond the double range place the block nowhere: the INSERT is not
  // drawn, as one given a number that is not finite.
  if (Block != nullptr && !placement.IsFinite()) {
    if (offRange != nullptr) offRange->push_back(this);
    return;
  }
  // The insertion point itself comes first; if it lies beyond the double range, the block is not
  // measured.
  if (!WidenByOwnPoints(min, max, transform, offRange)) return;
  const TInsertGuard guard(Block);
  if (!guard.Entered()) return;
  for (int32_t i = 0; i < Block->Count(); ++i)
    if (const auto* entity = dynamic_cast<const TDXFEntity*>(Block->Items(i)))
      entity->UpdateExtentThrough(min, max, &placement, offRange);
}

TDXFInsertWalk::TDXFInsertWalk(const TGeneralList& drawing, const TGeneralList& blocks) : FOpened(!gInsertWalk) {
  // A walk opened inside another does not open; it neither resets the budget nor ends the outer
  // walk.
  if (!FOpened) return;
  int64_t entities = drawing.Count();
  for (int32_t i = 0; i < blocks.Count(); ++i)
    if (const auto* block = dynamic_cast<const TGeneralList*>(blocks.Items(i))) entities += block->Count();
  // The drawing's own entities and every block's items set the size, whether or not a block is
  // inserted.
  gInsertBudget = kInsertBudget + kInsertBudgetPerEntity * entities;
  gInsertWalk = true;
}

TDXFInsertWalk::~TDXFInsertWalk() {
  // Only the opening walk clears the flag. The budget is left as it is, and the next outermost
  // guard resets it.
  if (FOpened) gInsertWalk = false;
}

// ---- creation and reading

std::unique_ptr<TDXFEntity> CreateDXFEntity(int kind, const TDXFProfile& profile) {
  switch (kind) {
    case kEntityLine:
      return std::make_unique<TDXFLine>(profile);
    case kEntityPoint:
      return std::make_unique<TDXFPoint>(profile);
    case kEntityCircle:
      return std::make_unique<TDXFCircle>(profile);
    case kEntityArc:
      return std::make_unique<TDXFArc>(profile);
    case kEntityTrace:
      return std::make_unique<TDXFTrace>(profile);
    case kEntitySolid:
      return std::make_unique<TDXFSolid>(profile);
    case kEntityText:
      return std::make_unique<TDXFText>(profile);
    case kEntityMText:
      return std::make_unique<TDXFMText>(profile);
    case kEntityPolyline:
      return std::make_unique<TDXFPolyline>(profile);
    case kEntityInsert:
      return std::make_unique<TDXFInsert>(profile);
    case kEntityDimension:
      return std::make_unique<TDXFDimension>(profile);
    default:
      // Any kind not listed, including an unknown keyword's, gets a plain entity that draws
      // nothing.
      return std::make_unique<TDXFEntity>(profile);
  }
}

void TDXFEntityReader::Take(const TDXFGroup& group) {
  if (group.Code != 0) {
    // A pair that comes before any entity, or after SEQEND or a stray VERTEX, is dropped.
    if (FTarget != nullptr) FTarget->ReadGroup(group);
    return;
  }
  const int kind = group.EntityKind();
  if (kind == kEntityVertex) {
    // A VERTEX outside a polyline has nowhere to go, nor have its groups.
    FTarget = FPolyline ? FPolyline->AddVertex(std::make_unique<TDXFVertex>(group.Profile())) : nullptr;
    return;
  }
  // Any other keyword ends an open polyline, whether or not SEQEND came.
  FPolyline = nullptr;
  FTarget = nullptr;
  // SEQEND only closes; it makes no entity.
  if (kind == kEntitySeqEnd) return;
  auto created = CreateDXFEntity(kind, group.Profile());
  created->Keyword = group.StringValue;
  // The pointer stays valid after the move, since the list takes ownership of the same object.
  auto* entity = static_cast<TDXFEntity*>(FList.Add(std::move(created)));
  // Kind 0 is an unknown keyword; only when unknownByKeyword is set does it take the keyword as
  // Name and go to the log.
  if (kind == 0 && FUnknownByKeyword) {
    entity->Name = group.StringValue;
    if (FLog) FLog->push_back(group.StringValue);
  }
  // The following VERTEX entries join this polyline until another keyword comes.
  if (kind == kEntityPolyline) FPolyline = static_cast<TDXFPolyline*>(entity);
  FTarget = entity;
}

}  // namespace shared
