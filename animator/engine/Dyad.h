// TDyad: the animator's closed-form position worker for one two-link group: the common joint of two
// links found from the links' two known joints (pin-pin or sliding base), every other joint carried along.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "shared/Complex.h"

namespace quillon {

// Why a dyad cannot leave its design pose whatever its bases do: the common joint's place is not
// fixed by the bases.
enum class TDyadDegeneracy {
  None,
  BasesCoincide,  // two pins at one place: the common joint may stand anywhere on a circle
  CommonOnBase1,  // a side of no length: the common joint is its base
  CommonOnBase2,
};

// What a joint loaded into the worker is to its side.
enum class TDyadRole {
  Base = 0,    // already placed at this step; a later base replaces an earlier one
  Common = 1,  // the joint that both links share, to be found
  Other = 2,   // any other joint of the link, carried along rigidly
};

// One worker serves every dyad of a mechanism in turn. Per dyad: Clear; set Slider1/Slider2;
// AddPoint1 for each joint of the first link, AddPoint2 for each joint of the second; FinishLoading
// (skip the dyad when it answers false); JointAngle for the design angle; then per step RestoreCounts,
// SetBases, Assemble, and on success NextPoint2 / NextPoint1, Rotation1 / Rotation2, JointAngle.
// Whether the dyad closes depends on its bases alone (Reach); StaysClosed tells whether it also
// closes all the way between two steps, where a dead point may lie that no step falls on.
class TDyad {
 public:
  // A link holds at most 11 joints, so a side never holds more points than that.
  static constexpr int kMaxPoints = 11;
  // A reach this share of its size beyond a dead point is rounding.
  static constexpr double kDeadRounding = 1e-12;

  // The second joint of the side's link is a slider; either flag selects the sliding case.
  bool Slider1 = false;
  bool Slider2 = false;

  void Clear();
  // Design positions. Points beyond kMaxPoints on a side are ignored.
  void AddPoint1(const shared::TComplex& position, TDyadRole role);
  void AddPoint2(const shared::TComplex& position, TDyadRole role);
  // Turns the loaded points into body vectors from their base. False when a side lacks a base or a
  // common joint (the links share no joint, or the shared one is already placed): the dyad cannot be
  // solved and Assemble will refuse it.
  bool FinishLoading();
  void RestoreCounts();
  // Positions of the two bases at the step being solved.
  void SetBases(const shared::TComplex& base1, const shared::TComplex& base2);
  // True when the dyad closes at this step, keeping the branch of the previous pose; the body vectors
  // then stand in the new pose. On false nothing has moved.
  bool Assemble();
  bool LastResult() const { return Result; }

  // What decides whether the dyad closes with its bases at these places: for two pins the squared
  // distance between the bases, for a slide the offset of base 2 from base 1 along the slide.
  // Valid after FinishLoading.
  double Reach(double x1, double y1, double x2, double y2) const {
    const double ex = x2 - x1, ey = y2 - y1;
    if (Slider1 || Slider2)
      return (ex + SlideOffset.X) * SlideDirection.X + (ey + SlideOffset.Y) * SlideDirection.Y;
    return ex * ex + ey * ey;
  }
  double Reach(const shared::TComplex& base1, const shared::TComplex& base2) const {
    return Reach(base1.X, base1.Y, base2.X, base2.Y);
  }
  // Whether the dyad closes at this reach. A reach within rounding of a straight pose counts as
  // reaching it: there the branch can flip.
  bool Closes(double reach) const { return reach > ClosedLow && reach < ClosedHigh; }
  // How the design pose is degenerate, valid after FinishLoading.
  TDyadDegeneracy Degeneracy() const { return Degenerate; }
  // True when the design, at reach r0, stands at a dead point (the dyad straight, or the slide at
  // full reach) rather than closing: from there the linkage may only move to where it closes.
  bool DeadAt(double r0) const { return Degenerate == TDyadDegeneracy::None && !Closes(r0); }
  // From a dead point at reach r0 (the design), true when the dyad leaves it for the first step,
  // at reach r1, and closes all the way there; r2 is the reach a step further, NaN where there is
  // none; reachAt as for StaysClosed.
  template <class ReachAt>
  bool LeavesDeadPoint(double r0, double r1, double r2, ReachAt reachAt) const;
  // True when the dyad stays closed all the way from one step, at reach r1, to the next, at r2.
  // r0 and r3 are the reach a step before and a step after, NaN where there is none: with them
  // the path between is judged from its slopes, and where it may come near a straight pose,
  // reachAt(t) gives the reach itself at the fraction t (0..1) of the way (NaN where the linkage
  // cannot be posed) and the pose nearest straight is sought on it.
  template <class ReachAt>
  bool StaysClosed(double r0, double r1, double r2, double r3, ReachAt reachAt) const;

  // The loaded non-base points in reverse order of loading, then the base (again on every later call).
  shared::TComplex NextPoint1() { return Next(P, Count1); }
  shared::TComplex NextPoint2() { return Next(Q, Count2); }
  // Turn of side 1 / side 2 in the last Assemble, radians.
  double Rotation1() const { return C1.Arg(); }
  double Rotation2() const { return D1.Arg(); }
  // Angle 0..pi at the common joint between base 1 -> joint and base 2 -> joint (transmission angle).
  double JointAngle() const;

 private:
  // Whether the path of the reach from r1 to r2 (r0, r3 the steps beside) may come near the
  // upper or the lower limit; false when it surely keeps clear of both.
  bool MayComeNear(double r0, double r1, double r2, double r3, bool& upper, bool& lower) const;
  // The largest probe(t) on 0..1 sought by samples across and a golden-section search about the
  // largest: end0 and end1 are the answers at the ends (NaN for an end not to be taken); probe
  // answers NaN where the linkage fails, which ends the search with false.
  template <class Probe>
  static bool SearchPeak(double end0, double end1, Probe probe);
  bool PinPin();
  bool Slider();
  double BranchSign();
  void CarryAlong();

  static void Append(shared::TComplex* points, int& count, int& common, bool& hasBase,
                     const shared::TComplex& position, TDyadRole role);
  static shared::TComplex Next(const shared::TComplex* points, int& count) {
    if (count > 0) --count;
    if (count < 1) return points[0];
    return shared::TComplex(points[count].X + points[0].X, points[count].Y + points[0].Y);
  }

  // The worker runs for every dyad at every step of every solution, thousands of solutions per
  // curve fit: it works on the coordinates directly rather than through TComplex's operations.
  shared::TComplex A0, A1;  // base 1 -> common joint: previous pose, solution
  shared::TComplex B0, B1;  // common joint -> base 2: previous pose, solution
  shared::TComplex C1;      // unit rotation of side 1
  shared::TComplex D1;      // unit rotation of side 2
  shared::TComplex E;       // base 2 - base 1 at this step
  int Count1 = 1, Count2 = 1;
  int SavedCount1 = 1, SavedCount2 = 1;
  int Common1 = -1, Common2 = -1;  // -1: no common joint loaded on that side
  bool HasBase1 = false, HasBase2 = false;
  bool Loaded = false;
  // The reach within which the dyad closes, from the design lengths of its sides; and for a slide
  // its unit direction (common joint -> base 2) and the design vector base 2 -> common joint.
  double ReachLow = 0, ReachHigh = 0;
  // The same moved in by the share of the range that stands for rounding.
  double ClosedLow = 0, ClosedHigh = 0;
  TDyadDegeneracy Degenerate = TDyadDegeneracy::None;
  shared::TComplex SlideDirection, SlideOffset;
  shared::TComplex P[kMaxPoints];  // side 1: P[0] base position, P[1..] body vectors from the base
  shared::TComplex Q[kMaxPoints];  // side 2, the same way
  bool Result = false;
};

template <class Probe>
bool TDyad::SearchPeak(double end0, double end1, Probe probe) {
  // Samples across the gap find the neighbourhood of the peak; a golden-section search narrows it
  // down to about a millionth of a step.
  constexpr int kSamples = 8;
  constexpr int kNarrowings = 30;
  constexpr double golden = 0.6180339887498949;  // (sqrt 5 - 1) / 2
  double peakAt = 0, peak = -std::numeric_limits<double>::infinity();
  if (!std::isnan(end0)) peak = end0;
  if (!std::isnan(end1) && !(end1 <= peak)) {
    peak = end1;
    peakAt = 1;
  }
  for (int i = 1; i < kSamples; ++i) {
    const double t = static_cast<double>(i) / kSamples;
    const double g = probe(t);
    if (std::isnan(g)) return false;
    if (g > peak) {
      peak = g;
      peakAt = t;
    }
  }
  double a = peakAt > 1.0 / kSamples ? peakAt - 1.0 / kSamples : 0.0;
  double b = peakAt < 1 - 1.0 / kSamples ? peakAt + 1.0 / kSamples : 1.0;
  double c = b - golden * (b - a), d = a + golden * (b - a);
  double gc = probe(c), gd = probe(d);
  for (int i = 0; i < kNarrowings; ++i) {
    if (std::isnan(gc) || std::isnan(gd)) return false;
    if (gc > gd) {
      b = d;
      d = c;
      gd = gc;
      c = b - golden * (b - a);
      gc = probe(c);
    } else {
      a = c;
      c = d;
      gc = gd;
      d = a + golden * (b - a);
      gd = probe(d);
    }
  }
  return !std::isnan(gc) && !std::isnan(gd);
}

template <class ReachAt>
bool TDyad::StaysClosed(double r0, double r1, double r2, double r3, ReachAt reachAt) const {
  if (!Closes(r1) || !Closes(r2)) return false;
  bool upper = false, lower = false;
  if (!MayComeNear(r0, r1, r2, r3, upper, lower)) return true;
  // g = side * reach peaks at the pose nearest a limit.
  for (const double side : {1.0, -1.0}) {
    if (!(side > 0 ? upper : lower)) continue;
    const auto probe = [&](double t) {
      const double r = reachAt(t);
      return Closes(r) ? side * r : std::numeric_limits<double>::quiet_NaN();
    };
    if (!SearchPeak(side * r1, side * r2, probe)) return false;
  }
  return true;
}

template <class ReachAt>
bool TDyad::LeavesDeadPoint(double r0, double r1, double r2, ReachAt reachAt) const {
  if (!DeadAt(r0) || !Closes(r1)) return false;
  // The limit the design stands at, and the other one.
  const double side = std::fabs(r0 - ReachHigh) <= std::fabs(r0 - ReachLow) ? 1.0 : -1.0;
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  // Leaving the dead point, the reach must turn away from it and not come back: side * (r - r0)
  // stays at or below 0 (within rounding) all the way. Divided by t it peaks where the path comes
  // back nearest, and at t -> 0 it is the slope the path leaves by, so the search does not settle
  // on the design itself.
  const double rounding = kDeadRounding * std::max(std::fabs(ReachLow), std::fabs(ReachHigh));
  const auto away = [&](double t) {
    const double off = side * (reachAt(t) - r0);
    return off <= rounding ? off / t : kNone;
  };
  if (!SearchPeak(kNone, side * (r1 - r0), away)) return false;
  // The other limit is judged as between any two steps.
  const auto other = [&](double t) {
    const double r = reachAt(t);
    return Closes(r) ? -side * r : kNone;
  };
  bool upper = false, lower = false;
  MayComeNear(kNone, r0, r1, r2, upper, lower);
  if (!(side > 0 ? lower : upper)) return true;
  return SearchPeak(-side * r0, -side * r1, other);
}

}  // namespace quillon
