// Four-bar synthesis from two standard-form dyads and the generation of one candidate.
#include "synthesis/engine/Fourbar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "synthesis/engine/Area.h"
#include "synthesis/engine/Drawing.h"
#include "synthesis/engine/Spline.h"
#include "synthesis/engine/SynthOptions.h"

namespace vesk {

using shared::TComplex;

namespace {

// A candidate that runs but misses its curve by less than kFitEntry times a bound is fitted: a
// pattern search on the rotations at positions 5 and 9, from steps of kFitFirstStep of each
// link's MaxAngle halved kFitRounds times, on paths of kFitSteps increments, for at most
// kFitEvaluations designs. It aims well inside the bounds (kFitTarget), so that what the listed
// linkage runs at any step count keeps them. Farther out, fits seldom end inside the bounds. A
// curve that crosses itself makes a loop the path has to be brought round: its candidates start
// farther out and take longer (kLoopFitEntry, kLoopFitEvaluations).
constexpr double kFitEntry = 2.0;
constexpr double kLoopFitEntry = 10.0;
// On a closed curve, where few candidates run at all, a refinement starts from as far out.
constexpr double kClosedFitEntry = 5.0;
constexpr double kFitFirstStep = 0.4;
constexpr int32_t kFitRounds = 6;
constexpr int32_t kFitSteps = 30;
constexpr int32_t kFitEvaluations = 150;
constexpr int32_t kLoopFitEvaluations = 400;
constexpr double kFitTarget = 0.8;
// A loop's fit still this far out after kFitEvaluations seldom comes in.
constexpr double kFitHopeless = 1.5;
// Then every candidate near the curve, passing or fitted, is refined by least squares: the
// control points' offsets from the path (matched in the curve's order) are brought down by
// Levenberg-Marquardt steps over the same rotations, on paths of kRefineSteps increments, at
// most kRefineIterations steps and kRefineEvaluations designs. Derivatives by forward
// differences of kDifference radians; it stops once a step gains less than kSettled of the sum.
constexpr int32_t kRefineSteps = 60;
constexpr int32_t kRefineIterations = 12;
constexpr int32_t kRefineEvaluations = 120;
constexpr double kDifference = 1e-6;
constexpr double kSettled = 1e-3;
constexpr double kFirstDamping = 1e-2;
constexpr double kMinDamping = 1e-6;
constexpr double kMaxDamping = 1e4;
// Few candidates come near a closed or looped curve: each of those is given kClosedEffort times
// the iterations and designs, and restarts.
constexpr int32_t kClosedEffort = 4;
// Restarts on closed and looped curves: at most kRestarts, while the root mean square offset is
// above kRestartAbove (in tolerances), each from moves of up to kRestartShare of MaxAngle.
constexpr int32_t kRestarts = 6;
constexpr double kRestartAbove = 0.05;
constexpr double kRestartShare = 0.15;
// How much a transmission angle short of its margin counts against the curve's offsets.
constexpr double kTransmissionWeight = 10.0;
// How much a loop run larger or smaller than the curve's counts, by the logarithm of the share.
constexpr double kLoopWeight = 1.0;
constexpr double kNoLoopShare = 0.1;
// The shares of a loop a refined linkage may run, kLoopAim to its inverse.
constexpr double kLoopAim = 0.6;
// A plain four-bar whose refined path still misses a control point by more than kAimAbove of the
// curve's length is built again through that point, at most kAims times: a small loop or a tight
// turn is seldom reached from where the precision points were drawn.
constexpr double kAimAbove = 0.005;
constexpr int32_t kAims = 2;
// Keeps the damped matrix positive where a rotation moves no offset.
constexpr double kDiagonalFloor = 1e-9;

// A fraction in [0, 1] from the refinement's own generator, which leaves the program's draws as
// they are.
double Fraction(std::minstd_rand& moves) {
  return double(moves() - moves.min()) / double(moves.max() - moves.min());
}

}  // namespace

TFourbar::TFourbar() {
  MechanismType = kFourbarType;
  Name = "Fourbar";
}

std::unique_ptr<TMechanism> TFourbar::Clone() const {
  auto copy = std::make_unique<TFourbar>();
  copy->Assign(*this);
  return copy;
}

bool TFourbar::CheckPrecisionPositions() {
  if (!TDyad::PositionsChecked) return true;
  StoreJoints();
  Error.PP = 1.0;
  const TLink* input = Links.InputLink ? Links.InputLink : Links.GetLink(2);
  bool ok = input != nullptr;
  // Distances in curve lengths: in metres the product weighs them differently on a large curve
  // than on a small one, and the dyad optimisation would find another linkage for the same shape.
  const double unit = LengthUnit();
  for (int32_t a = 2; a <= PrecisionPoints.Count(); ++a) {
    if (ok) ok = StepInput(input->RelativeRotation(a, a - 1));
    const TJoint* point = Joints.Origin();
    TComplex d;
    if (point) d.Sub(*PrecisionPoints.GetPoint(a), *point);
    Error.PP *= 1.0 + d.Abs() / unit;
  }
  RestoreJoints();
  return ok;
}

bool TFourbar::BeginSynthesis(int32_t joints, int32_t links, TDyad* third) {
  ++SynthesisCount;
  Dyad1.Error = 1.0;
  Dyad2.Error = 1.0;
  if (third) third->Error = 1.0;
  if (Joints.Count() != joints || Links.Count() != links || PrecisionPoints.Count() < TDyad::kPositions) {
    Error.Dyad = 1.0;
    return false;
  }
  InputFunction.SetXmax(InputRange());
  return true;
}

bool TFourbar::Synthesize() {
  ++SynthesisCount;
  TLink* input = Links.GetLink(2);
  TLink* body = Links.GetLink(3);
  TLink* rocker = Links.GetLink(4);
  Dyad1.Error = 1.0;
  Dyad2.Error = 1.0;
  if (!input || !body || !rocker || Joints.Count() < 5 || PrecisionPoints.Count() < TDyad::kPositions) {
    Error.Dyad = 1.0;
    return false;
  }
  InputFunction.SetXmax(InputRange());

  Dyad1.Aim(*input, true, *body, true, PrecisionPoints);
  const bool first = Dyad1.Close();

  bool second = false;
  if (first) {
    Dyad2.Aim(*rocker, true, *body, false, PrecisionPoints);
    // Aimed at joint 2, which the output body carries with it.
    TComplex back(Dyad1.Z);
    back.Negate();
    Dyad2.ShiftPoints(back, *body);
    second = Dyad2.Close();
  }
  Error.Dyad = Dyad1.Error * Dyad2.Error;
  if (!(first && second)) return false;

  TComplexPoint& j5 = JointAt(5);
  j5.Assign(*PrecisionPoints.GetPoint(1));
  JointAt(2).Sub(j5, Dyad1.Z);
  JointAt(1).Sub(JointAt(2), Dyad1.W);
  JointAt(4).Sub(JointAt(2), Dyad2.Z);
  JointAt(3).Sub(JointAt(4), Dyad2.W);
  Modified = true;
  return CheckPrecisionPositions();
}

void TFourbar::SimulatePath(const TSpline* curve) { RatePath(curve, EndsOnLast()); }

void TFourbar::DrawRotations() { Links.Randomize(PrecisionPoints); }

bool TFourbar::RunInput(bool endOnLast) {
  const TLink* input = Links.GetLink(2);
  const TPrePoint* first = PrecisionPoints.GetPoint(1);
  const TPrePoint* last = PrecisionPoints.GetPoint(9);
  if (!input || !first || !last) return false;
  auto endsOn = [this](const TComplex& point) {
    TComplex d;
    d.Sub(*PathPoints.GetPathPoint(PathPoints.Count()), point);
    return d.Abs() < kEndTolerance;
  };
  const int32_t steps = InputFunction.Steps();
  const double range = InputRange();
  StoreJoints();
  AddPathPoint();
  bool ok = false;
  if (!PrecisionPoints.Closed) {
    Move(steps, range);
    ok = !endOnLast || endsOn(*last);
  } else {
    // Round the loop: through position 9 on the way, then on to where the path began.
    const double share = input->Rot[9] / range;
    if (share > 0 && share < 1) {
      const int32_t m = std::clamp(int32_t(std::lround(share * steps)), 1, steps - 1);
      ok = Move(m, input->Rot[9]) && (!endOnLast || endsOn(*last)) &&
           Move(steps - m, range - input->Rot[9]) && endsOn(*first);
    }
  }
  RestoreJoints();
  // Every increment must have been taken: a path that broke off may still end near point 9.
  return ok && steps < PathPoints.Count();
}

void TFourbar::RatePath(const TSpline* curve, bool endOnLast) {
  PathPoints.Clear();
  if (!Error.Valid) return;
  fPathRan = RunInput(endOnLast);
  Refusal = PathRefusal(fPathRan, curve);
  Error.Valid = Refusal == TRefusal::None;
  if (Error.Valid && curve) PathPoints.MakeSummary(*curve, Error);
}

void TFourbar::Generate(const TSpline& curve, TAreaList* groundAreas, TAreaList* couplerAreas) {
  if (!TakeCurve(curve)) return;
  DrawRotations();
  if (couplerAreas) {
    couplerAreas->Origin.CopyFrom(Drawing().Origin);
    if (!couplerAreas->IsEmpty()) couplerAreas->RandomPoint(Links.Offset);
  }
  Error.Valid = Synthesize();
  const bool synthesised = Error.Valid;
  if (Error.Valid) {
    DyadOptimize.Mechanism = this;
    DyadOptimize.Curve = nullptr;
    DyadOptimize.GroundAreas = nullptr;
    DyadOptimize.CouplerAreas = nullptr;
    DyadOptimize.MaxIter = 1000;
    DyadOptimize.Start();
    while (!DyadOptimize.Iterate()) {
    }
    DyadOptimize.Finish();
  }
  if (Error.Valid) EvaluateConstraints(groundAreas, couplerAreas);
  if (Error.Valid) {
    fPathRan = false;
    SimulatePath(&curve);
    if (fPathRan) Refine(curve, groundAreas, couplerAreas, false);
  } else if (!synthesised && (PrecisionPoints.Closed || !curve.Loops().empty() || !curve.Lobes().empty()) &&
             Runs(groundAreas, couplerAreas, true)) {
    // Few draws run a closed or looped curve at all: one that does without closing at every
    // precision position is a start for the refinement too.
    Error.Valid = false;
    Refine(curve, groundAreas, couplerAreas, true);
  }
  // The solution list ranks by the total: a valid candidate needs it.
  if (Error.Valid) Error.CalcTotal();
}

void TFourbar::Refine(const TSpline& curve, TAreaList* groundAreas, TAreaList* couplerAreas, bool loosely) {
  const bool loops = !curve.Loops().empty();
  const bool closed = PrecisionPoints.Closed || loops;
  // The path that was just rated, at the full step count, says whether refining is worth its cost.
  const double entry = loops ? kLoopFitEntry : PrecisionPoints.Closed ? kClosedFitEntry : kFitEntry;
  if (!(FitMiss(curve) < entry)) return;
  CollectRotations();
  // A candidate that passes as drawn is kept should its refinement not pass.
  bool fallback = Error.Valid;
  if (fallback) SaveRotations();
  // A closed or looped curve's near misses are first brought round the curve.
  if (!Error.Valid && closed && FitToCurve(curve, groundAreas, couplerAreas, loosely)) {
    RateDesign(curve, groundAreas, couplerAreas);
    fallback = Error.Valid;
    if (fallback) SaveRotations();
  }
  double rms = LeastSquares(curve, groundAreas, couplerAreas, closed ? kClosedEffort : 1);
  if (closed) {
    // Few candidates come near such a curve: those that settle short of it start again from
    // moves about where they settled, and the best is kept.
    std::array<double, 2 * TLinkList::kCapacity> best{};
    for (size_t k = 0; k < fFreeCount; ++k) best[k] = *fFree[k];
    std::minstd_rand moves(1);
    for (int32_t restart = 0; restart < kRestarts && rms > kRestartAbove; ++restart) {
      for (size_t k = 0; k < fFreeCount; ++k)
        *fFree[k] = std::clamp(best[k] + kRestartShare * fFreeStep[k] * (2 * Fraction(moves) - 1), -fFreeBound[k],
                              fFreeBound[k]);
      const double again = LeastSquares(curve, groundAreas, couplerAreas, kClosedEffort);
      if (again < rms) {
        rms = again;
        for (size_t k = 0; k < fFreeCount; ++k) best[k] = *fFree[k];
      }
    }
    for (size_t k = 0; k < fFreeCount; ++k) *fFree[k] = best[k];
  }
  if (MechanismType == kFourbarType) {
    AimAtWorstPoint(curve, groundAreas, couplerAreas, rms, closed ? kClosedEffort : 1);
    PointsOntoPath(groundAreas, couplerAreas);
  }
  RateDesign(curve, groundAreas, couplerAreas);
  // What the refinement lists runs each loop of the curve well inside the bounds: the guard
  // measures the loop on the smooth curve, and a path near the edge of its bound may lie beyond
  // it measured on the control polygon.
  for (const TCurveLoop& loop : curve.Loops()) {
    const double share = Error.Valid ? LoopShare(loop, curve) : 0;
    if (!(share >= kLoopAim && share <= 1 / kLoopAim)) {
      Error.Valid = false;
      Refusal = TRefusal::Loop;
    }
  }
  if (!Error.Valid && fallback) {
    RestoreRotations();
    RateDesign(curve, groundAreas, couplerAreas);
  }
}

void TFourbar::AimAtWorstPoint(const TSpline& curve, TAreaList* groundAreas, TAreaList* couplerAreas, double rms,
                               int32_t effort) {
  TLink* input = Links.GetLink(2);
  if (!input || !(rms < kFailedMiss)) return;
  // Prescribed rotations at the points would move with point 5.
  for (int32_t i = 2; i <= Links.Count(); ++i)
    if (Links.GetLink(i)->Fixed[5]) return;
  const double span = PrecisionPoints.Closed ? TPrePointList::kClosedSpan : 1.0;
  std::array<std::array<double, TLink::kPositions + 1>, TLinkList::kCapacity + 1> rotations{};
  TPrePointList points(TDyad::kPositions);
  for (int32_t aim = 0; aim < kAims; ++aim) {
    // The path of the design as it stands, and the point it passes farthest.
    if (!Runs(groundAreas, couplerAreas, true)) break;
    int32_t step = 0;
    const int32_t k = WorstMatchedPoint(curve, step);
    if (k == 0) break;
    const TPrePoint& target = *curve.GetPoint(k);
    // Nearer the step's start or its end.
    TComplex a, b;
    a.Sub(*PathPoints.GetPathPoint(step + 1), target);
    b.Sub(*PathPoints.GetPathPoint(step + 2), target);
    const int32_t at = a.Abs() <= b.Abs() ? step : step + 1;
    const double missed = std::min(a.Abs(), b.Abs());
    const double split = target.s / span;
    if (!(missed > kAimAbove * curve.CurveLength) || !(split > 0.05 && split < 0.95)) break;
    // The input's rotation at that path point, as RunInput turned it.
    const int32_t steps = InputFunction.Steps();
    const double range = InputRange();
    double turn = range * at / steps;
    if (PrecisionPoints.Closed) {
      const int32_t m = std::clamp(int32_t(std::lround(input->Rot[9] / range * steps)), 1, steps - 1);
      turn = at <= m ? input->Rot[9] * at / m : input->Rot[9] + (range - input->Rot[9]) * (at - m) / (steps - m);
    }
    // Every link's rotation at that pose.
    std::array<double, TLinkList::kCapacity + 1> start{};
    for (int32_t i = 2; i <= Links.Count(); ++i) start[size_t(i)] = Links.GetLink(i)->Angle();
    StoreJoints();
    PathPoints.Clear();
    const bool posed = at == 0 || Move(at, turn);
    std::array<double, TLinkList::kCapacity + 1> posedAt{};
    for (int32_t i = 2; i <= Links.Count(); ++i) {
      TComplex u;
      u.SetPolar(1.0, Links.GetLink(i)->Angle() - start[size_t(i)]);
      posedAt[size_t(i)] = u.Arg();
    }
    RestoreJoints();
    if (!posed) break;
    // Kept to put back.
    points.Assign(PrecisionPoints);
    for (int32_t i = 2; i <= Links.Count(); ++i) rotations[size_t(i)] = Links.GetLink(i)->Rot;
    PrecisionPoints.FromSplineAt(curve, target.s);
    for (int32_t i = 2; i <= Links.Count(); ++i) Links.GetLink(i)->Rot[5] = posedAt[size_t(i)];
    input->Rot[5] = turn;
    CollectRotations();
    const double again = LeastSquares(curve, groundAreas, couplerAreas, effort);
    if (again < rms) {
      rms = again;
      continue;
    }
    PrecisionPoints.Assign(points);
    for (int32_t i = 2; i <= Links.Count(); ++i) Links.GetLink(i)->Rot = rotations[size_t(i)];
    CollectRotations();
    break;
  }
}

void TFourbar::PointsOntoPath(TAreaList* groundAreas, TAreaList* couplerAreas) {
  // The path at the full step count, loosely as the refinement ran it.
  if (!Runs(groundAreas, couplerAreas, true)) return;
  const int32_t n = PathPoints.Count();
  int32_t from = 1;
  for (int32_t i = 2; i <= PrecisionPoints.Count() - 1; ++i) {
    TPrePoint& point = *PrecisionPoints.GetPoint(i);
    if (i == 5) {
      // Passed exactly: the next ones lie beyond it.
      for (int32_t j = from; j <= n; ++j) {
        TComplex d;
        d.Sub(*PathPoints.GetPathPoint(j), point);
        if (d.Abs() <= kEndTolerance * LengthUnit()) {
          from = j;
          break;
        }
      }
      continue;
    }
    // The nearest path point from where the last one was met on.
    int32_t nearest = from;
    double least = kFailedMiss;
    for (int32_t j = from; j <= n; ++j) {
      TComplex d;
      d.Sub(*PathPoints.GetPathPoint(j), point);
      if (d.Abs() < least) {
        least = d.Abs();
        nearest = j;
      }
    }
    point.SetXY(PathPoints.GetPathPoint(nearest)->X, PathPoints.GetPathPoint(nearest)->Y);
    from = nearest;
  }
  PathPoints.Clear();
}

void TFourbar::RateDesign(const TSpline& curve, TAreaList* groundAreas, TAreaList* couplerAreas) {
  Error.Reset();
  // The tally reads the first bound this design fails, not one an earlier design failed.
  Refusal = TRefusal::NotBuilt;
  Error.Valid = Synthesize();
  if (Error.Valid) EvaluateConstraints(groundAreas, couplerAreas);
  if (Error.Valid) SimulatePath(&curve);
}

void TFourbar::CollectRotations() {
  fFreeCount = 0;
  for (int32_t i = 2; i <= Links.Count() && fFreeCount + 2 <= fFree.size(); ++i) {
    TLink& link = *Links.GetLink(i);
    for (const size_t j : {size_t(5), size_t(9)}) {
      if (link.Fixed[j]) continue;
      fFree[fFreeCount] = &link.Rot[j];
      fFreeStep[fFreeCount] = link.MaxAngle;
      fFreeBound[fFreeCount++] = std::max(link.MaxAngle, std::fabs(link.Rot[j]));
    }
  }
}

void TFourbar::SaveRotations() {
  for (int32_t i = 1; i <= Links.Count() && i <= TLinkList::kCapacity; ++i) fSaved[size_t(i)] = Links.GetLink(i)->Rot;
  fSavedPoints.Assign(PrecisionPoints);
}

void TFourbar::RestoreRotations() {
  for (int32_t i = 1; i <= Links.Count() && i <= TLinkList::kCapacity; ++i) Links.GetLink(i)->Rot = fSaved[size_t(i)];
  PrecisionPoints.Assign(fSavedPoints);
  CollectRotations();
}

double TFourbar::FitMiss(const TSpline& curve) const {
  // A loop often comes with a linkage near its dead points: the fit keeps its transmission
  // angle in view, aiming at the bound itself.
  const double transmission = PathPoints.MinTransmissionAngle();
  const double turn = transmission > 0 ? kFitTarget * SynthOptions.MinTransAngle / transmission : kFailedMiss;
  return std::max(CurveMiss(curve, true), turn);
}

bool TFourbar::Runs(TAreaList* groundAreas, TAreaList* couplerAreas, bool loosely) {
  Error.Reset();
  {
    const TDyad::TLooseChecks checks(loosely);
    Error.Valid = Synthesize();
  }
  // A trial: why the candidate was refused stays the first check it failed, not what became of
  // a design it was measured at (one built loosely was never built).
  const TRefusal refusal = Refusal;
  if (Error.Valid) EvaluateConstraints(groundAreas, couplerAreas);
  Refusal = refusal;
  PathPoints.Clear();
  if (Error.Valid) Error.Valid = RunInput(EndsOnLast());
  return Error.Valid;
}

double TFourbar::MissOfDesign(const TSpline& curve, TAreaList* groundAreas, TAreaList* couplerAreas, bool loosely) {
  return Runs(groundAreas, couplerAreas, loosely) ? FitMiss(curve) : kFailedMiss;
}

bool TFourbar::FitToCurve(const TSpline& curve, TAreaList* groundAreas, TAreaList* couplerAreas, bool loosely) {
  double best = FitMiss(curve);
  const bool loops = !curve.Loops().empty();
  const int32_t budget = loops ? kLoopFitEvaluations : kFitEvaluations;
  std::array<double, 2 * TLinkList::kCapacity> steps{};
  for (size_t k = 0; k < fFreeCount; ++k) steps[k] = fFreeStep[k] * kFitFirstStep;
  const int32_t fullSteps = InputFunction.Steps();
  InputFunction.SetSteps(kFitSteps);
  bool improved = false;
  int32_t evaluations = 0;
  auto searching = [&] {
    return best >= kFitTarget && evaluations < budget && !(evaluations >= kFitEvaluations && best > kFitHopeless);
  };
  for (int32_t round = 0; round < kFitRounds && searching(); ++round) {
    for (bool moved = true; moved && searching();) {
      moved = false;
      for (size_t k = 0; k < fFreeCount; ++k) {
        for (const double sign : {1.0, -1.0}) {
          *fFree[k] += sign * steps[k];
          const double miss = MissOfDesign(curve, groundAreas, couplerAreas, loosely);
          ++evaluations;
          if (miss < best) {
            best = miss;
            moved = improved = true;
            break;
          }
          *fFree[k] -= sign * steps[k];
        }
      }
    }
    for (size_t k = 0; k < fFreeCount; ++k) steps[k] /= 2;
  }
  InputFunction.SetSteps(fullSteps);
  return improved;
}

bool TFourbar::OffsetsOfDesign(const TSpline& curve, TAreaList* groundAreas, TAreaList* couplerAreas,
                               std::vector<double>& offsets) {
  if (!Runs(groundAreas, couplerAreas, true) || !CurveOffsets(curve, offsets)) return false;
  // The transmission angle as one more offset: nothing while it keeps a margin over the
  // minimum, growing as it closes in, so that steps turn away from the dead points smoothly.
  const double keep = SynthOptions.MinTransAngle / kFitTarget;
  const double transmission = PathPoints.MinTransmissionAngle();
  offsets.push_back(transmission < keep ? kTransmissionWeight * (keep - transmission) / keep : 0.0);
  // Each loop the curve makes between crossing sides: the share of it the path's own loop there
  // encloses, brought to one (a path with no loop there counts as one enclosing a tenth).
  for (const TCurveLoop& loop : curve.Loops())
    offsets.push_back(kLoopWeight * std::log(std::max(LoopShare(loop, curve), kNoLoopShare)));
  return transmission > SynthOptions.MinTransAngle || SynthOptions.MinTransAngle <= 0;
}

double TFourbar::LeastSquares(const TSpline& curve, TAreaList* groundAreas, TAreaList* couplerAreas, int32_t effort) {
  const size_t n = fFreeCount;
  if (n == 0) return kFailedMiss;
  const int32_t fullSteps = InputFunction.Steps();
  InputFunction.SetSteps(kRefineSteps);
  // A rotation stays within the range it is drawn from: beyond it the link is no longer what the
  // type exports (a slider's guide is a rocker that barely turns).
  shared::TLeastSquares& ls = fLeastSquares;
  ls.Difference = kDifference;
  ls.Damping = kFirstDamping;
  ls.MinDamping = kMinDamping;
  ls.MaxDamping = kMaxDamping;
  ls.DiagonalFloor = kDiagonalFloor;
  ls.Evaluations = 0;
  ls.MaxEvaluations = effort * kRefineEvaluations;
  ls.Lower.resize(n);
  ls.Upper.resize(n);
  fRotations.resize(n);
  for (size_t k = 0; k < n; ++k) {
    ls.Lower[k] = -fFreeBound[k];
    ls.Upper[k] = fFreeBound[k];
    fRotations[k] = *fFree[k];
  }
  const auto offsets = [&](const std::vector<double>& x, std::vector<double>& r) {
    for (size_t k = 0; k < n; ++k) *fFree[k] = x[k];
    return OffsetsOfDesign(curve, groundAreas, couplerAreas, r);
  };
  double result = kFailedMiss;
  if (ls.Measure(offsets, fRotations, fOffsets)) {
    double cost = shared::TLeastSquares::Squares(fOffsets);
    const int32_t maxIter = effort * kRefineIterations;
    for (int32_t iteration = 0; iteration < maxIter && ls.Evaluations < ls.MaxEvaluations; ++iteration) {
      const double before = cost;
      if (!ls.Step(offsets, fRotations, fOffsets, cost)) break;
      // Settled: the step gained less than kSettled of the sum.
      if (before - cost < kSettled * before) break;
    }
    result = std::sqrt(cost / double(fOffsets.size()));
  }
  // The rotations end at the best design visited.
  for (size_t k = 0; k < n; ++k) *fFree[k] = fRotations[k];
  InputFunction.SetSteps(fullSteps);
  return result;
}

}  // namespace vesk
