// The synthesis input function: law parameters, law values, stepping, inversion and record.
#include "synthesis/engine/InputFunction.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "shared/ProcessWide.h"
#include "synthesis/engine/ProjectText.h"

namespace vesk {

namespace {

// One full turn in radians, used by the default law's sine terms.
constexpr double kTwoPi = 2 * std::numbers::pi;

}  // namespace

// The derived values are computed from the default parameters, then Changed is cleared because
// nothing has been edited yet.
TInputFunction::TInputFunction() {
  Recompute();
  Changed = false;
}

// Every setter ends here. Each law's constants are chosen so that Position(Tmax) equals Xmax. With
// T = 2 and S = 4, constant acceleration gives fAccel 2 and 2*4/2 = 4. The 3-4-5 polynomial's
// coefficients 10, -15 and 6 sum to 1, so it also reaches S at T.
void TInputFunction::Recompute() {
  fTimeStep = fTmax / fSteps;
  const double T = fTmax, S = fXmax;
  fRate = fAccel = 0;
  // The rate, the acceleration and the coefficients are all zeroed first, so no law keeps
  // constants of the law set before.
  fCoeff.fill(0);
  switch (Law()) {
    case kLawConstantVelocity:
      fRate = S / T;
      break;
    case kLawConstantAcceleration:
      fAccel = 2 * S / (T * T);
      fRate = 2 * S / T;
      break;
    case kLawPolynomial345:
      fCoeff[3] = 10 * S / std::pow(T, 3);
      fCoeff[4] = -15 * S / std::pow(T, 4);
      fCoeff[5] = 6 * S / std::pow(T, 5);
      break;
    default:
      fRate = 2 * S / T;
      fAccel = kTwoPi * S / (T * T);
      break;
  }
  Changed = true;
}

// The fields are read into locals and checked before any member changes. Steps is bounded to
// 1..kMaxSteps by the reader, and the step counter restarts at 0.
void TInputFunction::Read(std::istream& in) {
  TProjectReader r(in, "TInputFunction");
  r.Section("[InputFunction]");
  const double tmax = r.Real();
  const double xmax = r.Real();
  const int32_t steps = r.Int(1, kMaxSteps);
  const uint8_t type = r.Byte();
  // Written as !(tmax > 0) so that NaN fails as well as zero and negatives; Recompute divides by
  // Tmax.
  if (!(tmax > 0)) r.Fail();
  fTmax = tmax;
  fXmax = xmax;
  fSteps = steps;
  fFunctionType = type;
  Recompute();
  Changed = false;
  CurrentStep = 0;
}

// Fields go out in the order that Read takes them in, and saving clears Changed.
void TInputFunction::Write(std::ostream& out) {
  TProjectWriter w(out);
  w.Line("[InputFunction]");
  w.Real(fTmax, " Tmax");
  w.Real(fXmax, " Xmax");
  w.Int(fSteps, " Steps");
  w.Int(fFunctionType, " Function Type");
  Changed = false;
}

// Only the four parameters are copied; CurrentStep stays as it was.
void TInputFunction::Assign(const TInputFunction& source) {
  fTmax = source.fTmax;
  fXmax = source.fXmax;
  fSteps = source.fSteps;
  fFunctionType = source.fFunctionType;
  Recompute();
}

void TInputFunction::SetTmax(double tmax) {
  fTmax = tmax;
  Recompute();
}

void TInputFunction::SetXmax(double xmax) {
  fXmax = xmax;
  Recompute();
}

void TInputFunction::SetFunctionType(uint8_t type) {
  fFunctionType = type;
  Recompute();
}

// An out-of-range count is ignored, so fSteps stays at least 1 for the division in Recompute.
void TInputFunction::SetSteps(int32_t steps) {
  if (steps < 1 || steps > kMaxSteps) return;
  fSteps = steps;
  Recompute();
}

// NaN and times at or below 0 give 0, and times past Tmax give Tmax, so every law holds its end
// values outside [0, Tmax].
double TInputFunction::ClampTime(double t) const {
  if (!(t > 0)) return 0;
  return t < fTmax ? t : fTmax;
}

double TInputFunction::Position(double t) const {
  t = ClampTime(t);
  const auto& c = fCoeff;
  switch (Law()) {
    case kLawConstantVelocity:
      return fRate * t;
    case kLawConstantAcceleration:
      return fAccel * t * t / 2;
    case kLawPolynomial345:
      return c[3] * t * t * t + c[4] * std::pow(t, 4) + c[5] * std::pow(t, 5);
    default:
      // Since fRate is 2S/T, this is S*t/T minus S*sin(2*pi*t/T)/(2*pi), which gives 0 at t = 0
      // and S at t = T.
      return fRate * t / 2 - fXmax * std::sin(kTwoPi * t / fTmax) / kTwoPi;
  }
}

double TInputFunction::Velocity(double t) const {
  t = ClampTime(t);
  const auto& c = fCoeff;
  switch (Law()) {
    case kLawConstantVelocity:
      return fRate;
    case kLawConstantAcceleration:
      return fAccel * t;
    case kLawPolynomial345:
      return 3 * c[3] * t * t + 4 * c[4] * t * t * t + 5 * c[5] * std::pow(t, 4);
    default:
      // The velocity is zero at both ends and peaks at 2S/T halfway, where the cosine is -1.
      return (1 - std::cos(kTwoPi * t / fTmax)) * fRate / 2;
  }
}

double TInputFunction::Acceleration(double t) const {
  t = ClampTime(t);
  const auto& c = fCoeff;
  switch (Law()) {
    case kLawConstantVelocity:
      return 0;
    case kLawConstantAcceleration:
      return fAccel;
    case kLawPolynomial345:
      return 6 * c[3] * t + 12 * c[4] * t * t + 20 * c[5] * t * t * t;
    default:
      return fAccel * std::sin(kTwoPi * t / fTmax);
  }
}

// Step i falls at i*Tmax/Steps, so with T = 2 and 4 steps, step 3 is at 1.5; negative steps give
// time 0.
double TInputFunction::TimeOfStep(int32_t i) const { return i <= 0 ? 0 : i * fTimeStep; }

double TInputFunction::PositionOfStep(int32_t i) const { return Position(TimeOfStep(i)); }

double TInputFunction::VelocityOfStep(int32_t i) const { return Velocity(TimeOfStep(i)); }

double TInputFunction::AccelerationOfStep(int32_t i) const { return Acceleration(TimeOfStep(i)); }

double TInputFunction::StepIncrement(int32_t i) const {
  return i <= 0 ? 0 : PositionOfStep(i) - PositionOfStep(i - 1);
}

// This is the move from step CurrentStep + 1 back to CurrentStep, which is negative while the
// position rises.
double TInputFunction::BackIncrement() const {
  return CurrentStep < 0 ? 0 : PositionOfStep(CurrentStep) - PositionOfStep(CurrentStep + 1);
}

// The counter moves even when the result is false, that is once it passes the last step.
bool TInputFunction::StepForward() {
  ++CurrentStep;
  return CurrentStep <= fSteps;
}

bool TInputFunction::StepBack() {
  --CurrentStep;
  return CurrentStep >= 0;
}

// Inverts Position: closed forms for the two simple laws, and Newton iteration for the others.
double TInputFunction::TimeOfPosition(double x) const {
  switch (Law()) {
    case kLawConstantVelocity:
      // Xmax = 0: the input never moves, so it is everywhere at the start.
      return fRate == 0 ? 0 : x / fRate;
    case kLawConstantAcceleration:
      // A path's first position may lie a rounding before the start, the other side of zero.
      return fAccel == 0 ? 0 : std::sqrt(std::max(0.0, 2 * x / fAccel));
    default:
      return InverseTime(x);
  }
}

// The ends are answered directly, because the polynomial and default laws have zero velocity
// there. From Tmax/2, Newton steps t -= (Position(t) - x)/Velocity(t) repeat until the velocity is
// zero, a step falls below 1e-6 or 100 iterations pass; a step leaving [0, Tmax] is undone and
// ends the search.
double TInputFunction::InverseTime(double x) const {
  if (x == 0) return 0;
  if (x == fXmax) return fTmax;
  double t = fTmax / 2;
  for (int iteration = 0; iteration < 100; ++iteration) {
    const double v = Velocity(t);
    if (v == 0) break;
    const double step = (Position(t) - x) / v;
    t -= step;
    if (t < 0 || t > fTmax) {
      t += step;
      break;
    }
    if (std::fabs(step) < 1e-6) break;
  }
  return t;
}

// Creates the one instance per process; DefaultInputFunction needs it to exist.
void CreateDefaultInputFunction() { shared::TProcessWide<TInputFunction>::Create(); }

void FreeDefaultInputFunction() { shared::TProcessWide<TInputFunction>::Free(); }

bool DefaultInputFunctionExists() { return shared::TProcessWide<TInputFunction>::Exists(); }

TInputFunction& DefaultInputFunction() {
  return shared::TProcessWide<TInputFunction>::Get("The default input function");
}

}  // namespace vesk
