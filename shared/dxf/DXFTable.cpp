// Line types of the TABLES section.
#include "shared/dxf/DXFTable.h"

#include <cmath>

namespace shared {

// Only the fields shared by every table entry are reset here.
void TDXFTableEntry::Reset() {
  Name.clear();
  Flags = 0;
}

// Only code 2 (name) and code 70 (flags) are taken; every other code is left to the derived types.
void TDXFTableEntry::ReadGroup(const TDXFGroup& group) {
  if (group.Code == 2)
    Name = group.StringValue;
  else if (group.Code == 70)
    Flags = group.IntValue;
}

// The name, description and counts are reset to a continuous line; the dashes already stored are
// left as they are.
void TDXFLineType::Reset() {
  TDXFTableEntry::Reset();
  Name = "CONTINUOUS";
  Description = "solid line";
  Alignment = 65;
  ElementCount = 0;
  PatternLength = 0;
}

void TDXFLineType::ReadGroup(const TDXFGroup& group) {
  // A pattern length or a dash that is not finite is passed over; the line type draws by the rest.
  if (group.ValueKind(group.Code) == TDXFValueKind::Real && !std::isfinite(group.FloatValue)) return;
  TDXFTableEntry::ReadGroup(group);
  switch (group.Code) {
    case 3:
      Description = group.StringValue;
      break;
    case 40:
      // Lengths go through the group's unit scale, which the header section sets from $DIMALTF.
      PatternLength = group.ScaledValue();
      break;
    case 49:
      AddDash(group.ScaledValue());
      break;
    case 72:
      Alignment = group.IntValue;
      break;
    case 73:
      ElementCount = group.IntValue;
      break;
    default:
      break;
  }
}

// Once kMaxDashes dashes are stored, any further dash is dropped without notice.
void TDXFLineType::AddDash(double value) {
  if (DashCount >= kMaxDashes) return;
  Dashes[size_t(DashCount++)] = value;
}

// With 0 or 1 dash the style is 0. Dashes 0.5, -0.25 give 1; 0.25, -0.5 give 2. From three dashes
// up, d0 is compared with d2 first. For 0.5, -0.25, 0, -0.25 this gives 3, because fewer than five
// dashes rule out 4.
int32_t TDXFLineType::PenStyle() const {
  const auto d = [this](int i) { return Dashes[size_t(i)]; };
  if (DashCount <= 1) return 0;
  if (DashCount == 2) return std::fabs(d(0)) >= std::fabs(d(1)) ? 1 : 2;
  if (std::fabs(d(0)) > std::fabs(d(2))) return DashCount >= 5 && d(2) == d(4) ? 4 : 3;
  return std::fabs(d(0)) > std::fabs(d(1)) ? 1 : 2;
}

void TDXFTable::CreateItems(int32_t n) {
  for (int32_t i = 0; i < n; ++i) Add(std::make_unique<TDXFLineType>());
}

// A code 0 LTYPE adds a new line type. Any other code 0 entry calls Deselect, so its groups are
// not read into the previous line type. Reading stops at ENDTAB, ENDSEC or end of input.
void TDXFTable::ReadSection(std::istream& in, TDXFGroup& group) {
  while (!group.IsEndTab() && !group.IsEndSec()) {
    if (!group.ReadPair(in)) break;
    if (group.Code == 0) {
      if (group.IsEndTab() || group.IsEndSec()) break;
      if (group.TableKind() == 1)
        Add(std::make_unique<TDXFLineType>());
      else
        Deselect();
    } else if (auto* entry = dynamic_cast<TDXFTableEntry*>(Current())) {
      entry->ReadGroup(group);
    }
  }
  Deselect();
}

// Returns null both for an unknown name and for an item of that name that is not a line type.
const TDXFLineType* TDXFTable::FindLineType(const std::string& name) const {
  return dynamic_cast<const TDXFLineType*>(FindByName(name));
}

}  // namespace shared
