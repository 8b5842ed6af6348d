// TArea and TAreaList: letters, corners, inside and edge tests, handles, the "Areas" section.
#include "animator/engine/Area.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "animator/engine/DocumentBounds.h"
#include "animator/engine/Extent.h"
#include "animator/engine/Letters.h"
#include "animator/engine/ReportTable.h"
#include "animator/engine/SelectionList.h"
#include "animator/engine/StdOut.h"
#include "shared/Convert.h"
#include "shared/ProjectInfo.h"
#include "shared/TextLine.h"

namespace quillon {

using shared::TComplex;

namespace {

// Inclusive band test: true when value lies within tolerance of edge on either side. For example,
// edge 10 with tolerance 0.5 accepts 9.5 through 10.5, and a negative tolerance accepts nothing.
bool Near(double value, double edge, double tolerance) {
  return edge - tolerance <= value && value <= edge + tolerance;
}

// Outline colour of an unselected area; Draw uses lime for a selected one.
constexpr shared::TColor kAreaColour = 0x808000;
constexpr int kCornerMarkerSize = 2;
constexpr int kLabelOffset = 5;

}  // namespace

// Letters are kept upper-cased, so Holds only has to upper-case the queried letter for the match
// to ignore case.
void TArea::SetLetters(const std::string& text) { Letters = UpperText(TrimmedText(text)); }

// Each axis is swapped on its own. Corners drawn from (5,8) to (2,3) become Min (2,3) and Max
// (5,8). Drags can cross the corners over, which is why Holds and HitEdge normalise first.
void TArea::Normalise() {
  if (MinCorner.X > MaxCorner.X) std::swap(MinCorner.X, MaxCorner.X);
  if (MinCorner.Y > MaxCorner.Y) std::swap(MinCorner.Y, MaxCorner.Y);
}

// fabs keeps Width and Height right even before Normalise; IsEmpty compares with exactly 0, so a
// tiny nonzero size is not empty.
double TArea::Width() const { return std::fabs(MaxCorner.X - MinCorner.X); }

double TArea::Height() const { return std::fabs(MaxCorner.Y - MinCorner.Y); }

bool TArea::IsEmpty() const { return Width() == 0 || Height() == 0; }

// Id, Handle, Selected and Modified are left as they were, which lets WriteHTML normalise a copy
// without touching a listed area.
void TArea::Assign(const TArea& other) {
  MinCorner = other.MinCorner;
  MaxCorner = other.MaxCorner;
  Letters = other.Letters;
}

// The letter test comes first: an area with letters rejects any other letter wherever the position
// lies. With Letters "AB" and letter 'b', 'B' is found and only the bounds decide. This method is
// not const because it normalises in place.
bool TArea::Holds(const TComplex& position, char letter) {
  if (!Letters.empty() && Letters.find(UpperLetter(letter)) == std::string::npos) return false;
  Normalise();
  return MinCorner.X <= position.X && position.X <= MaxCorner.X && MinCorner.Y <= position.Y &&
         position.Y <= MaxCorner.Y;
}

// A hit needs the point both within tolerance of an edge line and within that edge's span. With
// Min (0,0), Max (10,5) and tolerance 1, the point (10,5.5) is inX and nearT, so it hits, and
// Handle becomes kMaxXMaxY.
bool TArea::HitEdge(const TComplex& p, double tolerance) {
  Normalise();
  const bool inX = MinCorner.X <= p.X && p.X <= MaxCorner.X;
  const bool inY = MinCorner.Y <= p.Y && p.Y <= MaxCorner.Y;
  const bool nearL = Near(p.X, MinCorner.X, tolerance), nearR = Near(p.X, MaxCorner.X, tolerance);
  const bool nearB = Near(p.Y, MinCorner.Y, tolerance), nearT = Near(p.Y, MaxCorner.Y, tolerance);
  // In a rectangle narrower than the tolerance a later corner overrides an earlier one.
  Handle = kWholeArea;
  if (nearB && nearL) Handle = kMinXMinY;
  if (nearT && nearL) Handle = kMinXMaxY;
  if (nearT && nearR) Handle = kMaxXMaxY;
  if (nearB && nearR) Handle = kMaxXMinY;
  // Handle is set even when this returns false.
  return (inX && (nearB || nearT)) || (inY && (nearL || nearR));
}

bool TArea::HitTestSelect(const TComplex& p, bool extend, double tolerance) {
  const bool hit = HitEdge(p, tolerance);
  // Without extend, or when the area is not yet selected, Selected follows the hit. HitEdge has
  // updated Handle in every case.
  if (!extend || !Selected) Selected = hit;
  return hit;
}

// Each corner handle moves exactly the two coordinates that make up that corner, so corners may
// cross until the next Normalise. An unknown Handle leaves both the area and Modified untouched.
void TArea::Drag(double dx, double dy) {
  switch (Handle) {
    case kWholeArea:
      MinCorner.X += dx;
      MinCorner.Y += dy;
      MaxCorner.X += dx;
      MaxCorner.Y += dy;
      break;
    case kMinXMinY:
      MinCorner.X += dx;
      MinCorner.Y += dy;
      break;
    case kMinXMaxY:
      MinCorner.X += dx;
      MaxCorner.Y += dy;
      break;
    case kMaxXMaxY:
      MaxCorner.X += dx;
      MaxCorner.Y += dy;
      break;
    case kMaxXMinY:
      MaxCorner.X += dx;
      MinCorner.Y += dy;
      break;
    default:
      return;
  }
  Modified = true;
}

// Id 3 with letters "AB" gives "3 AB".
std::string TArea::LabelText() const { return std::to_string(Id) + " " + IncludeText(); }

std::string TArea::IncludeText() const { return Letters.empty() ? "All" : Letters; }

// Fields are read in the order WriteTabLine adds them, with 0 and "" as defaults. The corners are
// kept unordered as read, and the flags are reset so a loaded area starts unselected and
// unchanged.
void TArea::ReadTabLine(shared::TTabLines& lines) {
  MinCorner.X = lines.GetFloat(0);
  MinCorner.Y = lines.GetFloat(0);
  MaxCorner.X = lines.GetFloat(0);
  MaxCorner.Y = lines.GetFloat(0);
  SetLetters(lines.GetString(""));
  Selected = false;
  Modified = false;
}

void TArea::WriteTabLine(shared::TTabLines& lines) const {
  // Clearing first keeps fields of the previous record out of this one.
  lines.ClearFields();
  lines.AddFloat(MinCorner.X);
  lines.AddFloat(MinCorner.Y);
  lines.AddFloat(MaxCorner.X);
  lines.AddFloat(MaxCorner.Y);
  lines.AddString(Letters);
  lines.WriteLine();
}

// The corner array runs round the rectangle, and i % 4 at i = 4 closes the outline back at
// corners[0]. The label goes at the top-left through min and max, since a const Draw cannot
// normalise.
void TArea::Draw(shared::TCanvas2D& canvas) const {
  const shared::TColor colour = Selected ? shared::kLime : kAreaColour;
  const TComplex corners[4] = {MinCorner, TComplex(MaxCorner.X, MinCorner.Y), MaxCorner,
                               TComplex(MinCorner.X, MaxCorner.Y)};
  canvas.SetBrush(canvas.PaintBox().WindowColor(), shared::TBrushStyle::Clear);
  canvas.SetPen(colour, 1, shared::TPenStyle::Dot);
  canvas.MoveTo(corners[0]);
  for (int i = 1; i <= 4; ++i) canvas.LineTo(corners[i % 4]);
  canvas.SetPen(colour, 1, shared::TPenStyle::Solid);
  for (const auto& corner : corners) canvas.Marker(corner, shared::kMarkerSquare, kCornerMarkerSize);
  if (Selected)
    canvas.TextLabel(TComplex(std::min(MinCorner.X, MaxCorner.X), std::max(MinCorner.Y, MaxCorner.Y)),
                     kLabelOffset, LabelText());
}

// The list's Modified flag is left as it was.
void TAreaList::Clear() {
  Items.clear();
  Visible = true;
}

bool TAreaList::IsModified() const {
  return Modified || std::any_of(Items.begin(), Items.end(), [](const auto& a) { return a->Modified; });
}

void TAreaList::SetModified(bool value) {
  Modified = value;
  if (!value)
    for (auto& a : Items) a->Modified = false;
}

void TAreaList::AddObject(std::unique_ptr<TArea> area) {
  if (!area) return;
  AppendItem(Items, std::move(area), SelectOnAdd);
  Modified = true;
}

// AddObject appends, so the new area is the last index.
int32_t TAreaList::NewArea() {
  AddObject(std::make_unique<TArea>());
  return Count() - 1;
}

// Corners are stored as given, unordered: corner1 (5,5) and corner2 (2,8) give Min (5,5) and Max
// (2,8) until a Normalise.
void TAreaList::AddArea(const TComplex& corner1, const TComplex& corner2) {
  if (!Visible) return;
  TArea& area = *Items[NewArea()];
  area.MinCorner.SetXY(corner1.X, corner1.Y);
  area.MaxCorner.SetXY(corner2.X, corner2.Y);
  area.Handle = TArea::kMaxXMaxY;
}

// Unlike DeleteSelected, this deletes even while hidden.
void TAreaList::Delete(int32_t i) { EraseItem(Items, i); }

void TAreaList::DeleteSelected() {
  if (Visible) EraseSelectedItems(Items);
}

// Walking backwards means an erase never shifts an index still to be visited.
void TAreaList::RemoveDegenerate() {
  for (int32_t i = Count() - 1; i >= 0; --i)
    if (Items[i]->IsEmpty()) Delete(i);
}

void TAreaList::DeselectAll() { DeselectItems(Items); }

int32_t TAreaList::LastSelected() const { return LastSelectedItem(Items); }

// Each selected area moves by its own Handle, the one its last hit test or AddArea set.
void TAreaList::MoveSelected(double dx, double dy) {
  if (!Visible) return;
  for (auto& a : Items)
    if (a->Selected) a->Drag(dx, dy);
}

bool TAreaList::HitTest(const TComplex& p, bool extend, double tolerance) {
  return HitTestItems(Items, Visible, p, extend, tolerance);
}

// Walking backwards makes a later area win over an earlier one that also holds the position.
int32_t TAreaList::IndexHolding(const TComplex& position, char letter) {
  for (int32_t i = Count() - 1; i >= 0; --i)
    if (Items[i]->Holds(position, letter)) return i;
  return -1;
}

// min and max are not reset, so the caller initialises them; using both corners makes corner order
// irrelevant.
void TAreaList::GetExtents(TComplex& min, TComplex& max) const {
  for (const auto& a : Items) {
    WidenExtent(min, max, a->MinCorner.X, a->MinCorner.Y);
    WidenExtent(min, max, a->MaxCorner.X, a->MaxCorner.Y);
  }
}

// Clearing first means a document without the section yields an empty list and true.
bool TAreaList::ReadTabLines(shared::TTabLines& lines) {
  Clear();
  if (!lines.FindSection(Name)) return true;
  TRefusals refusals(lines);
  const int32_t over =
      ReadItems(Items, lines, kMaxAreas, refusals, [&](const TArea& a, int32_t record, const TNumberFields& f) {
        const std::string area = "area " + std::to_string(record);
        // The && stops at the first corner refused, so each record notes at most one refusal.
        return refusals.Record(a.MinCorner.X, kCoordinateBound, area, f.Number(0)) &&
               refusals.Record(a.MinCorner.Y, kCoordinateBound, area, f.Number(1)) &&
               refusals.Record(a.MaxCorner.X, kCoordinateBound, area, f.Number(2)) &&
               refusals.Record(a.MaxCorner.Y, kCoordinateBound, area, f.Number(3));
      });
  if (!Items.empty()) Modified = true;
  // over goes to WarnOverBound as the line from which records were passed over; 0 means none were.
  if (over > 0) WarnOverBound(DocumentName(lines, true), kMaxAreas, "areas", over);
  // Report stands first in the &&, so its warnings are issued and its state is reset even when
  // over is nonzero.
  return refusals.Report("the areas") && over == 0;
}

void TAreaList::WriteTabLines(shared::TTabLines& lines) const {
  // An empty list writes no section, and a missing section reads back as an empty list.
  if (Items.empty()) return;
  lines.BeginSection(Name);
  for (const auto& a : Items) a->WriteTabLine(lines);
  lines.EndSection();
}

void TAreaList::Draw(shared::TCanvas2D& canvas) const {
  if (!Visible) return;
  for (const auto& a : Items) a->Draw(canvas);
}

// Each row comes from a normalised copy, so the report shows ordered corners while the stored
// areas and this const method stay unchanged. Rows are numbered from 1, and the letters are
// HTML-escaped.
void TAreaList::WriteHTML(std::ostream& out, bool polar) const {
  const shared::TConvert& convert = shared::Convert();
  const char* end = shared::kLineEnd;
  const std::string length = convert.UnitLabel(shared::cuLength);
  const std::string angle = convert.UnitLabel(shared::cuAngle);
  BeginReportTable(out, Name, 6, 5);
  for (const std::string corner : {"Min. ", "Max. "}) {
    ReportHeadCell(out, 20, corner + (polar ? "R " : "x ") + length);
    ReportHeadCell(out, 20, corner + (polar ? "Angle " + angle : "y " + length));
  }
  ReportHeadCell(out, 15, "Include");
  out << "    </tr>" << end;
  for (int32_t i = 0; i < Count(); ++i) {
    TArea area;
    area.Assign(*Items[i]);
    area.Normalise();
    out << "    <tr>" << end;
    ReportCell(out, std::to_string(i + 1));
    ReportPointCells(out, area.MinCorner, polar);
    ReportPointCells(out, area.MaxCorner, polar);
    ReportCell(out, shared::HtmlEscape(area.IncludeText()));
    out << "    </tr>" << end;
  }
  EndReportTable(out);
}

}  // namespace quillon
