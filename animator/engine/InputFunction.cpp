// The four motion laws of a section and the chained, tabulated input function of a driven joint.
#include "animator/engine/InputFunction.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "animator/engine/PropertyGrid.h"
#include "animator/engine/StdOut.h"
#include "shared/TextLine.h"
#include "shared/Workbook.h"

namespace quillon {

namespace {
// Serves both as the sinusoidal law's period factor and as the angle of one full turn (SetDefault,
// IsPeriodic).
constexpr double kTwoPi = 2.0 * std::numbers::pi;
}

// ---- TFunctionSection ----

TFunctionSection::TFunctionSection() { Recompute(); }

// SetValues runs Recompute, so the rate, acceleration and coefficients match the given law at
// once.
TFunctionSection::TFunctionSection(int32_t law, double duration, double displacement) {
  SetValues(law, duration, displacement);
}

void TFunctionSection::SetValues(int32_t law, double duration, double displacement) {
  fLaw = law;
  fDuration = duration;
  fDisplacement = displacement;
  Recompute();
}

void TFunctionSection::CopyFrom(const TFunctionSection& source) {
  SetValues(source.fLaw, source.fDuration, source.fDisplacement);
}

std::unique_ptr<TFunctionSection> TFunctionSection::Clone() const {
  return std::make_unique<TFunctionSection>(fLaw, fDuration, fDisplacement);
}

// Works out each law's constants so that Position(T) = S. Constant velocity with T = 2, S = 4
// gives rate 2. Constant acceleration with the same values gives fAccel = 2, and fRate 4 as the
// end speed. The 3-4-5 coefficients sum to (10 - 15 + 6)·S = S at t = T, with velocity and
// acceleration 0 at both ends. The sinusoidal law keeps its peak velocity 2S/T and peak
// acceleration 2πS/T². A T of 0 gives inf or NaN here, which IsUsable then reports.
void TFunctionSection::Recompute() {
  const double t = fDuration;
  const double s = fDisplacement;
  fRate = 0.0;
  fAccel = 0.0;
  fCoeff.fill(0.0);
  switch (fLaw) {
    case kLawConstantVelocity:
      fRate = s / t;
      break;
    case kLawConstantAcceleration:
      // From rest over the whole section: it ends at twice the mean velocity.
      fRate = 2.0 * s / t;
      fAccel = 2.0 * s / (t * t);
      break;
    case kLawPolynomial345:
      fCoeff[3] = 10.0 * s / (t * t * t);
      fCoeff[4] = -15.0 * s / (t * t * t * t);
      fCoeff[5] = 6.0 * s / (t * t * t * t * t);
      break;
    default:
      fRate = 2.0 * s / t;
      fAccel = kTwoPi * s / (t * t);
      break;
  }
}

// Horner form of c3·t³ + c4·t⁴ + c5·t⁵.
double TFunctionSection::Position(double t) const {
  switch (fLaw) {
    case kLawConstantVelocity:
      return fRate * t;
    case kLawConstantAcceleration:
      return fAccel * t * t / 2.0;
    case kLawPolynomial345:
      return ((fCoeff[5] * t + fCoeff[4]) * t + fCoeff[3]) * t * t * t;
    // At t = T the sine term vanishes and the position is fRate·T/2 = S. At T/2 it is S/2.
    default:
      return fRate * t / 2.0 - fDisplacement * std::sin(kTwoPi * t / fDuration) / kTwoPi;
  }
}

double TFunctionSection::Velocity(double t) const {
  switch (fLaw) {
    case kLawConstantVelocity:
      return fRate;
    case kLawConstantAcceleration:
      return fAccel * t;
    case kLawPolynomial345:
      return ((5.0 * fCoeff[5] * t + 4.0 * fCoeff[4]) * t + 3.0 * fCoeff[3]) * t * t;
    default:
      // Zero at both ends and fRate, the peak, at T/2.
      return (1.0 - std::cos(kTwoPi * t / fDuration)) * fRate / 2.0;
  }
}

double TFunctionSection::Acceleration(double t) const {
  switch (fLaw) {
    case kLawConstantVelocity:
      return 0.0;
    case kLawConstantAcceleration:
      return fAccel;
    case kLawPolynomial345:
      return ((20.0 * fCoeff[5] * t + 12.0 * fCoeff[4]) * t + 6.0 * fCoeff[3]) * t;
    default:
      // The derivative of the velocity above: zero at both ends, ±fAccel at T/4 and 3T/4.
      return fAccel * std::sin(kTwoPi * t / fDuration);
  }
}

std::string TFunctionSection::LawName() const {
  switch (fLaw) {
    case kLawConstantVelocity:
      return "Constant Velocity";
    case kLawConstantAcceleration:
      return "Constant Acceleration";
    case kLawPolynomial345:
      return "3-4-5 polynomial";
    case kLawSinusoidal:
      return "Sinusoidal";
    default:
      return "";
  }
}

// !(fDuration > 0.0) also rejects a NaN duration, which plain comparisons would let through.
bool TFunctionSection::IsUsable() const {
  if (!(fDuration > 0.0) || !std::isfinite(fDuration) || !std::isfinite(fDisplacement)) return false;
  return std::isfinite(fRate) && std::isfinite(fAccel) &&
         std::all_of(fCoeff.begin(), fCoeff.end(), [](double c) { return std::isfinite(c); });
}

// ---- TInputFunction ----

TInputFunction::TInputFunction(int32_t steps) {
  // SetSteps runs while there are no sections, so its Prepare returns early and the time step is
  // 0. SetDefault's section then sets a 1 s cycle with a time step of 1/90 s. Changed is cleared
  // because building the object is not a change to take in.
  SetSteps(steps <= 0 ? kDefaultSteps : steps);
  SetDefault();
  Changed = false;
}

// When not owed, the table only shrinks here. Entries beyond it read as 0 (Entry) or are padded
// with 0 (Table).
void TInputFunction::ResizeTable() {
  // Owed entries are prepared afresh by the Prepare that follows every resize.
  if (!fOwed) fTable.resize(std::min(fTable.size(), static_cast<size_t>(fSteps) + 1));
}

// Fills every entry from the current end of fTable up to k, in order, so fTable never has gaps.
// The room reserved covers at least Steps + 1 entries, so a later read up to Steps does not
// reallocate.
double TInputFunction::Entry(int32_t i) const {
  const size_t k = static_cast<size_t>(i);
  if (k < fTable.size()) return fTable[k];
  if (!fOwed) return 0.0;
  fTable.reserve(std::max(k, static_cast<size_t>(std::max(fSteps, 0))) + 1);
  while (fTable.size() <= k) fTable.push_back(Position(TimeOfStep(static_cast<int32_t>(fTable.size()))));
  return fTable[k];
}

// After this, entries past the end read as 0 rather than from whatever law the sections hold by
// then.
void TInputFunction::Settle() const {
  if (!fOwed) return;
  Entry(fSteps);
  fOwed = false;
}

const std::vector<double>& TInputFunction::Table() const {
  Settle();
  fTable.resize(static_cast<size_t>(fSteps) + 1, 0.0);
  return fTable;
}

// Clamped to kMaxSteps. The time step is set here as well as in Prepare, because Prepare leaves it
// alone when there are no sections. For a 1 s cycle, n = 90 gives 1/90 s.
void TInputFunction::SetSteps(int32_t n) {
  if (n <= 0) return;
  fSteps = std::min(n, kMaxSteps);
  ResizeTable();
  fTimeStep = fTotalTime / fSteps;
  Prepare();
  Changed = true;
}

// Rounds with the current rounding mode, normally half to even. For a 1 s cycle, dt = 0.3 gives
// 3.33, so 3 steps of 0.333 s. A NaN dt fails the test above and is ignored.
void TInputFunction::SetTimeStep(double dt) {
  if (!(dt > 0.0)) return;
  const double ratio = fTotalTime / dt;
  // A time step longer than twice the cycle would round to 0 steps and divide by zero.
  fSteps = ratio >= kMaxSteps ? kMaxSteps : std::max(1, static_cast<int32_t>(std::nearbyint(ratio)));
  ResizeTable();
  fTimeStep = fTotalTime / fSteps;
  Prepare();
  Changed = true;
}

// Dropping section i moves the next one into slot i, so i is not advanced after a drop. Sections
// of 0.5 s and π each end at 0.5 and 1.0 s and at π and 2π. The table is emptied and owed, so
// every entry comes from the new law. With no sections left, the totals, the table and Changed
// stay as they were.
void TInputFunction::Prepare() {
  int32_t i = 0;
  while (i < fCount) {
    const TFunctionSection& section = *fSections[i];
    const double endTime = (i == 0 ? 0.0 : fEndTime[i - 1]) + section.Duration();
    const double endDisp = (i == 0 ? 0.0 : fEndDisp[i - 1]) + section.Displacement();
    if (!section.IsUsable() || !std::isfinite(endTime) || !std::isfinite(endDisp)) {
      StdOut().Warning(SectionName() + ": section " + std::to_string(i) +
                       " dropped, its duration must be above 0 and its values finite");
      RemoveSection(i);
      continue;
    }
    fEndTime[i] = endTime;
    fEndDisp[i] = endDisp;
    ++i;
  }
  if (fCount == 0) return;
  fTotalTime = fEndTime[fCount - 1];
  fTimeStep = fTotalTime / fSteps;
  fTable.clear();
  fOwed = true;
  Changed = true;
}

// SetSteps comes before the sections are added, so the Prepare that each AddSectionObject runs
// uses the source's step count. Cloning gives this function its own sections.
void TInputFunction::Assign(const TInputFunction& source) {
  // Clearing first would lose the sections to copy.
  if (&source == this) return;
  Letter = source.Letter;
  JointIndex = source.JointIndex;
  UnitCategory = source.UnitCategory;
  SetSteps(source.fSteps);
  Clear();
  for (int32_t i = 0; i < source.fCount; ++i) AddSectionObject(source.fSections[i]->Clone());
}

// Settle runs before the sections are freed, so entries still owed are worked out from the law
// they were owed by.
void TInputFunction::Clear() {
  Settle();
  for (auto& section : fSections) section.reset();
  fCount = 0;
}

void TInputFunction::SetDefault() {
  Clear();
  AddSection(kLawConstantVelocity, 1.0, kTwoPi);
}

bool TInputFunction::AddSection(int32_t law, double duration, double displacement) {
  return AddSectionObject(std::make_unique<TFunctionSection>(law, duration, displacement));
}

// Prepare drops unusable sections with a warning, so a smaller count afterwards means the added
// section was refused.
bool TInputFunction::AddSectionObject(std::unique_ptr<TFunctionSection> section) {
  if (!section || fCount >= kMaxSections) return false;
  fSections[fCount++] = std::move(section);
  const int32_t before = fCount;
  Prepare();
  return fCount == before;
}

// Shifts the later sections down one place and empties the last slot. The ends and the table are
// left for Prepare to redo.
void TInputFunction::RemoveSection(int32_t i) {
  for (int32_t k = i; k + 1 < fCount; ++k) fSections[k] = std::move(fSections[k + 1]);
  fSections[--fCount].reset();
}

// Settle comes first: when this was the only section, Prepare returns early and the table keeps
// the values of the law it had.
void TInputFunction::DeleteSection(int32_t i) {
  if (i < 0 || i >= fCount) return;
  Settle();
  RemoveSection(i);
  Prepare();
}

std::string TInputFunction::SectionName() const { return "Input " + Letter; }

std::string TInputFunction::DisplacementText(int32_t i) const {
  const TFunctionSection* section = Section(i);
  return section ? shared::Convert().FormatSI(UnitCategory, section->Displacement()) : std::string();
}

std::string TInputFunction::DurationText(int32_t i) const {
  const TFunctionSection* section = Section(i);
  return section ? shared::Convert().FormatSI(shared::cuTime, section->Duration()) : std::string();
}

void TInputFunction::WriteHTML(std::ostream& out) const {
  const shared::TConvert& convert = shared::Convert();
  const char* end = shared::kLineEnd;
  out << "<table border=\"2\" bordercolor=\"#000000\" width=\"100%\">" << end;
  out << "<tr><td colspan=\"4\" bgcolor=\"#FFFFCC\" width=\"100%\">"
      << "<font face=\"Arial\" size=\"4\">" << SectionName() << "</font></td></tr>" << end;
  out << "<tr><td width=\"10%\">Nr</td>" << end;
  out << "<td width=\"30%\">Function</td>" << end;
  out << "<td width=\"30%\">Time " << convert.UnitLabel(shared::cuTime) << "</td>" << end;
  out << "<td width=\"30%\">Displacement " << convert.UnitLabel(UnitCategory) << "</td></tr>" << end;
  for (int32_t i = 0; i < fCount; ++i) {
    out << "<tr><td>" << i << "</td>" << end;
    out << "<td>" << fSections[i]->LawName() << "</td>" << end;
    out << "<td>" << DurationText(i) << "</td>" << end;
    out << "<td>" << DisplacementText(i) << "</td></tr>" << end;
  }
  out << "</table>" << end;
  out << "<p></p>" << end;
}

void TInputFunction::WriteGrid(TPropertyGrid& grid, int32_t& row) const {
  const shared::TConvert& convert = shared::Convert();
  ++row;
  grid.SetCell(0, row, SectionName());
  grid.SetCell(1, row, "");
  grid.SetCell(2, row, "");
  ++row;
  grid.SetCell(0, row, "Function");
  grid.SetCell(1, row, "Time " + convert.UnitLabel(shared::cuTime));
  grid.SetCell(2, row, "Disp. " + convert.UnitLabel(UnitCategory));
  for (int32_t i = 0; i < fCount; ++i) {
    ++row;
    grid.SetCell(0, row, fSections[i]->LawName());
    grid.SetCell(1, row, DurationText(i));
    grid.SetCell(2, row, DisplacementText(i));
  }
}

void TInputFunction::WriteSheet(shared::TWorksheet& sheet, int32_t& row) const {
  const shared::TConvert& convert = shared::Convert();
  ++row;
  sheet.SetRowBold(row);
  sheet.SetText(row, 1, SectionName());
  ++row;
  sheet.SetText(row, 1, "Function");
  sheet.SetText(row, 2, "Time " + convert.UnitLabel(shared::cuTime));
  sheet.SetText(row, 3, "Disp. " + convert.UnitLabel(UnitCategory));
  for (int32_t i = 0; i < fCount; ++i) {
    ++row;
    const TFunctionSection& section = *fSections[i];
    sheet.SetText(row, 1, section.LawName());
    sheet.SetNumber(row, 2, convert.FromSI(shared::cuTime, section.Duration()));
    sheet.SetNumber(row, 3, convert.FromSI(UnitCategory, section.Displacement()));
  }
}

// For example, step 45 of a 90-step, 1 s cycle is at 0.5 s. Negative steps map to 0.
double TInputFunction::TimeOfStep(int32_t i) const { return i <= 0 ? 0.0 : i * fTimeStep; }

// NaN and negative times give 0; times past the cycle give its end.
double TInputFunction::ClampTime(double t) const {
  if (!(t > 0.0)) return 0.0;
  return std::min(t, fTotalTime);
}

double TInputFunction::ValueOfStep(int32_t i) const {
  if (i < 0 || i > fSteps) i = fSteps;
  return Entry(i);
}

// The default function's 90 steps each give 2π/90, that is 4°.
double TInputFunction::StepIncrement(int32_t i) const {
  if (i < 1 || i > fSteps) return 0.0;
  return Entry(i) - Entry(i - 1);
}

// The first section whose end is not before t: a time on a boundary belongs to the earlier one.
int32_t TInputFunction::SectionAt(double t) const {
  int32_t lo = 0;
  int32_t hi = fCount - 1;
  while (lo < hi) {
    const int32_t mid = (lo + hi) / 2;
    if (t > fEndTime[mid])
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

// Local time runs from the previous section's end, and the displacement reached by then is added.
// In the example above, t = 0.75 gives section 1 at local time 0.25, plus π.
double TInputFunction::Position(double t) const {
  if (fCount == 0) return 0.0;
  t = ClampTime(t);
  const int32_t k = SectionAt(t);
  if (k == 0) return fSections[0]->Position(t);
  return fSections[k]->Position(t - fEndTime[k - 1]) + fEndDisp[k - 1];
}

// Velocity and acceleration are not cumulative, so only the local time is shifted.
double TInputFunction::Velocity(double t) const {
  if (fCount == 0) return 0.0;
  t = ClampTime(t);
  const int32_t k = SectionAt(t);
  return fSections[k]->Velocity(k == 0 ? t : t - fEndTime[k - 1]);
}

double TInputFunction::Acceleration(double t) const {
  if (fCount == 0) return 0.0;
  t = ClampTime(t);
  const int32_t k = SectionAt(t);
  return fSections[k]->Acceleration(k == 0 ? t : t - fEndTime[k - 1]);
}

double TInputFunction::VelocityOfStep(int32_t i) const { return Velocity(TimeOfStep(i)); }

// The default function ends at 2π with constant speed and is periodic. A single
// constant-acceleration section ends faster than it starts and is not.
bool TInputFunction::IsPeriodic() const {
  // A crank driven clockwise turns through -2π: as closed a cycle as the other way round.
  return std::abs(kTwoPi - std::abs(ValueOfStep(fSteps))) < 1e-5 &&
         std::abs(VelocityOfStep(0) - VelocityOfStep(fSteps)) < 1e-5;
}

TFunctionSection* TInputFunction::Section(int32_t i) {
  // The caller may change the section: what the table owes comes from it as it is now.
  Settle();
  return i >= 0 && i < fCount ? fSections[i].get() : nullptr;
}

// Read-only access cannot change a law, so nothing owed needs settling.
const TFunctionSection* TInputFunction::Section(int32_t i) const {
  return i >= 0 && i < fCount ? fSections[i].get() : nullptr;
}

}  // namespace quillon
