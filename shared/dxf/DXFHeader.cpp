// Header variables of a DXF drawing.
#include "shared/dxf/DXFHeader.h"

#include <cmath>

namespace shared {

namespace {

// Each entry pairs a header variable's name with a pointer to the TDXFDimGlobal field it sets, so
// Take can store a value by name without a branch per variable.
struct TIntVariable {
  const char* name;
  int32_t TDXFDimGlobal::*field;
};
struct TRealVariable {
  const char* name;
  double TDXFDimGlobal::*field;
};
struct TTextVariable {
  const char* name;
  std::string TDXFDimGlobal::*field;
};

using G = TDXFDimGlobal;

// Each variable is looked up under exactly this spelling, leading "$" included.
const TIntVariable kIntVariables[] = {
    {"$DIMALT", &G::DimAlt},   {"$DIMALTD", &G::DimAltD}, {"$DIMASO", &G::DimAso},   {"$DIMCLRD", &G::DimClrD},
    {"$DIMCLRE", &G::DimClrE}, {"$DIMCLRT", &G::DimClrT}, {"$DIMLIM", &G::DimLim},   {"$DIMSAH", &G::DimSah},
    {"$DIMSE1", &G::DimSE1},   {"$DIMSE2", &G::DimSE2},   {"$DIMSHO", &G::DimSho},   {"$DIMSOXD", &G::DimSoxd},
    {"$DIMTAD", &G::DimTad},   {"$DIMTIH", &G::DimTih},   {"$DIMTIX", &G::DimTix},   {"$DIMTOFL", &G::DimTofl},
    {"$DIMTOH", &G::DimToh},   {"$DIMTOL", &G::DimTol},   {"$DIMZIN", &G::DimZin},
};
const TRealVariable kRealVariables[] = {
    {"$DIMALTF", &G::DimAltF}, {"$DIMASZ", &G::DimAsz},     {"$DIMCEN", &G::DimCen}, {"$DIMDLE", &G::DimDle},
    {"$DIMDLI", &G::DimDli},   {"$DIMEXE", &G::DimExe},     {"$DIMEXO", &G::DimExo}, {"$DIMGAP", &G::DimGap},
    {"$DIMLFAC", &G::DimLFac}, {"$DIMRND", &G::DimRnd},     {"$DIMSCALE", &G::DimScale},
    {"$DIMTFAC", &G::DimTFac}, {"$DIMTM", &G::DimTm},       {"$DIMTP", &G::DimTp},   {"$DIMTSZ", &G::DimTsz},
    {"$DIMTVP", &G::DimTvp},   {"$DIMTXT", &G::DimTxt},
};
const TTextVariable kTextVariables[] = {
    {"$DIMAPOST", &G::DimAPost}, {"$DIMBLK", &G::DimBlk},   {"$DIMBLK1", &G::DimBlk1},
    {"$DIMBLK2", &G::DimBlk2},   {"$DIMPOST", &G::DimPost}, {"$DIMSTYLE", &G::DimStyle},
};

}  // namespace

// The tables are searched int, then real, then text. The first name that matches decides the
// result: the value is stored and true returned only if the group's value kind fits that table. A
// matching name with the wrong kind returns false without searching further, and a name in no
// table also returns false.
bool TDXFDimGlobal::Take(const TDXFGroup& group) {
  const TDXFValueKind kind = group.ValueKind(group.Code);
  for (const auto& v : kIntVariables)
    if (VariableName == v.name) return kind == TDXFValueKind::Integer && ((this->*v.field = group.IntValue), true);
  for (const auto& v : kRealVariables)
    if (VariableName == v.name) return kind == TDXFValueKind::Real && ((this->*v.field = group.FloatValue), true);
  for (const auto& v : kTextVariables)
    if (VariableName == v.name) return kind == TDXFValueKind::Text && ((this->*v.field = group.StringValue), true);
  return false;
}

// The loop runs until ENDSEC or end of input, and reads nothing if the group already holds ENDSEC.
// A code 9 group names the variable, and every later group up to the next code 9 is applied to
// that name. So if one name has several values, the last one that fits wins.
void TDXFHeader::ReadSection(std::istream& in, TDXFGroup& group) {
  std::string name;
  while (!group.IsEndSec()) {
    if (!group.ReadPair(in)) break;
    if (group.IsEndSec()) break;
    if (group.Code == 9) {
      name = group.StringValue;
      DimGlobals.VariableName = name;
      continue;
    }
    const TDXFValueKind kind = group.ValueKind(group.Code);
    // A number that is not finite sets no variable: the default or the value before it stays.
    if (kind == TDXFValueKind::Real && !std::isfinite(group.FloatValue)) continue;
    // A named variable is set only when the group has the kind it expects; a group of any other
    // kind leaves it as it was.
    if (name == "$ACADVER" && kind == TDXFValueKind::Text)
      Version = group.StringValue;
    else if (name == "$ANGBASE" && kind == TDXFValueKind::Real)
      AngleBase = group.FloatValue;
    else if (name == "$ANGDIR" && kind == TDXFValueKind::Integer)
      AngleDirection = group.IntValue;
    else if (name == "$AUNITS" && kind == TDXFValueKind::Integer)
      AngleUnits = group.IntValue;
    else if (name == "$AUPREC" && kind == TDXFValueKind::Integer)
      AnglePrecision = group.IntValue;
    // Every value group is also offered to the dimension variables, whatever the header variable
    // above matched.
    DimGlobals.Take(group);
  }
  // This runs only after the loop, because $DIMALTF may come anywhere in the section. Without it
  // in the section, DimAltF keeps its earlier value.
  group.SetUnitScale(DimGlobals.DimAltF);
}

}  // namespace shared
