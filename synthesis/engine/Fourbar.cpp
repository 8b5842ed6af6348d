// Four-bar synthesis from two standard-form dyads and the generation of one candidate.
#include "synthesis/engine/Fourbar.h"

#include <algorithm>
#include <array>
#include <cmath>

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
constexpr double kLoopFitEntry = 5.0;
constexpr double kFitFirstStep = 0.4;
constexpr int32_t kFitRounds = 6;
constexpr int32_t kFitSteps = 30;
constexpr int32_t kFitEvaluations = 150;
constexpr int32_t kLoopFitEvaluations = 400;
constexpr double kFitTarget = 0.8;
// A loop's fit still this far out after kFitEvaluations seldom comes in.
constexpr double kFitHopeless = 1.5;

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
  StoreJoints();
  Error.PP = 1.0;
  const TLink* input = Links.InputLink ? Links.InputLink : Links.GetLink(2);
  bool ok = input != nullptr;
  for (int32_t a = 2; a <= PrecisionPoints.Count(); ++a) {
    if (ok) ok = StepInput(input->RelativeRotation(a, a - 1));
    const TJoint* point = Joints.Origin();
    TComplex d;
    if (point) d.Sub(*PrecisionPoints.GetPoint(a), *point);
    Error.PP *= 1.0 + d.Abs();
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
  Refusal = fPathRan ? TRefusal::None : TRefusal::PathNotRun;
  if (Refusal == TRefusal::None && !PassesPrecisionPoints()) Refusal = TRefusal::PrecisionPoints;
  if (Refusal == TRefusal::None && curve) Refusal = CurveBound(*curve);
  if (Refusal == TRefusal::None && curve) PathPoints.MakeSummary(*curve, Error);
  if (Refusal == TRefusal::None && !(PathPoints.MinTransmissionAngle() > SynthOptions.MinTransAngle))
    Refusal = TRefusal::TransmissionAngle;
  Error.Valid = Refusal == TRefusal::None;
}

void TFourbar::Generate(const TSpline& curve, TAreaList* groundAreas, TAreaList* couplerAreas) {
  if (!TakeCurve(curve)) return;
  DrawRotations();
  if (couplerAreas) {
    couplerAreas->Origin.CopyFrom(Drawing().Origin);
    if (!couplerAreas->IsEmpty()) couplerAreas->RandomPoint(Links.Offset);
  }
  Error.Valid = Synthesize();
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
    // Where candidates seldom follow the curve, a closed one or one that makes a loop or bends
    // round a lobe, the near misses are fitted; on other curves enough follow it as drawn.
    if (!Error.Valid && fPathRan &&
        (PrecisionPoints.Closed || !curve.Loops().empty() || !curve.Lobes().empty()))
      FitToCurve(curve, groundAreas, couplerAreas);
  }
  // The solution list ranks by the total: a valid candidate needs it.
  if (Error.Valid) Error.CalcTotal();
}

double TFourbar::FitMiss(const TSpline& curve) const {
  // A loop often comes with a linkage near its dead points: the fit keeps its transmission
  // angle in view, aiming at the bound itself.
  const double transmission = PathPoints.MinTransmissionAngle();
  const double turn = transmission > 0 ? kFitTarget * SynthOptions.MinTransAngle / transmission : kFailedMiss;
  return std::max(CurveMiss(curve, true), turn);
}

double TFourbar::MissOfDesign(const TSpline& curve, TAreaList* groundAreas, TAreaList* couplerAreas) {
  Error.Valid = Synthesize();
  if (Error.Valid) EvaluateConstraints(groundAreas, couplerAreas);
  if (!Error.Valid) return kFailedMiss;
  PathPoints.Clear();
  if (!RunInput(EndsOnLast())) return kFailedMiss;
  return FitMiss(curve);
}

void TFourbar::FitToCurve(const TSpline& curve, TAreaList* groundAreas, TAreaList* couplerAreas) {
  // The path that just missed, at the full step count, says whether a fit is worth its cost.
  double best = FitMiss(curve);
  Error.Valid = false;
  const bool loops = !curve.Loops().empty();
  if (!(best < (loops ? kLoopFitEntry : kFitEntry))) return;
  const int32_t budget = loops ? kLoopFitEvaluations : kFitEvaluations;
  std::array<double*, 2 * TLinkList::kCapacity> rotations{};
  std::array<double, 2 * TLinkList::kCapacity> steps{};
  size_t count = 0;
  for (int32_t i = 2; i <= Links.Count() && count + 2 <= rotations.size(); ++i) {
    TLink& link = *Links.GetLink(i);
    for (const size_t j : {size_t(5), size_t(9)}) {
      if (link.Fixed[j]) continue;
      rotations[count] = &link.Rot[j];
      steps[count++] = link.MaxAngle * kFitFirstStep;
    }
  }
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
      for (size_t k = 0; k < count; ++k) {
        for (const double sign : {1.0, -1.0}) {
          *rotations[k] += sign * steps[k];
          const double miss = MissOfDesign(curve, groundAreas, couplerAreas);
          ++evaluations;
          if (miss < best) {
            best = miss;
            moved = improved = true;
            break;
          }
          *rotations[k] -= sign * steps[k];
        }
      }
    }
    for (size_t k = 0; k < count; ++k) steps[k] /= 2;
  }
  InputFunction.SetSteps(fullSteps);
  Error.Valid = improved && Synthesize();
  if (Error.Valid) EvaluateConstraints(groundAreas, couplerAreas);
  // The full rating at every step, the bounds of every listed solution, is the guard.
  if (Error.Valid) SimulatePath(&curve);
}

}  // namespace vesk
