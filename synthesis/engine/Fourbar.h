// TFourbar: mechanism type 0 and the base of every chain type; one Generate makes one candidate
// (precision points, random rotations, dyad synthesis and polishing, areas, path, and a refinement
// onto the curve when the path runs near it).
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "shared/LeastSquares.h"
#include "synthesis/engine/Dyad.h"
#include "synthesis/engine/MechOptimize.h"
#include "synthesis/engine/Mechanism.h"

namespace vesk {

class TFourbar : public TMechanism {
 public:
  TFourbar();

  // Steps the input to precision positions 2..9 and rates the coupler point there (Error.PP);
  // true without a step while TDyad::PositionsChecked is off.
  bool CheckPrecisionPositions() override;
  std::unique_ptr<TMechanism> Clone() const override;
  // One candidate; a valid one ends with its error total computed.
  void Generate(const TSpline& curve, TAreaList* groundAreas, TAreaList* couplerAreas) override;
  // The two dyads (input and output body, then rocker on the output body); Error.Dyad.
  bool Synthesize() override;
  // One input cycle in Steps increments; rated against the curve when one is given.
  void SimulatePath(const TSpline* curve) override;

  // Kept between candidates so that generation allocates nothing.
  TDyad Dyad1;
  TDyad Dyad2;
  TDyadOptimize DyadOptimize;

 protected:
  // The start every chain built on two or more dyads shares: counts the synthesis, fails the
  // dyads (and third) until they solve, and is false, Error.Dyad 1, when the mechanism does not
  // have the type's joints and links or the precision points; then the input's range is
  // InputRange.
  bool BeginSynthesis(int32_t joints, int32_t links, TDyad* third = nullptr);
  // A candidate's rotations (and offset, ratio) at random for the precision points.
  virtual void DrawRotations();
  // Turns the input over InputRange from the design, a path point after each of the input
  // function's Steps increments, and restores the design. True when every increment was taken
  // and the path ends on precision point 9, or on a closed curve passes it and comes back to
  // where it began; with endOnLast false point 9 is not tested.
  bool RunInput(bool endOnLast);
  // SimulatePath: RunInput, the precision points passed, the bounds of the curve and the summary
  // against it when one is given, the transmission angle; the first that fails is the Refusal and
  // clears Error.Valid.
  void RatePath(const TSpline* curve, bool endOnLast);
  // RunInput as SimulatePath runs it.
  virtual bool EndsOnLast() const { return true; }

 private:
  // A candidate whose path runs within reach of the curve is refined before it is listed:
  // fitted first when it misses a closed or looped curve, then LeastSquares, then rated again in
  // full; on a looped curve it must run each loop well inside the bounds. One that passed
  // before, or once fitted, and fails after keeps its earlier rotations. Loosely: the candidate
  // was drawn without closing at every precision position, and is fitted so.
  void Refine(const TSpline& curve, TAreaList* groundAreas, TAreaList* couplerAreas, bool loosely);
  // A four-bar whose refined path still passes a control point farther than kAimAbove of the
  // curve's length is built again through that point: precision point 5 moved onto it (the
  // others spaced anew), the rotations at 5 those of the pose where the path came nearest it, and
  // refined by LeastSquares. Kept when its offsets come out smaller than rms (the root mean square
  // offset of the design as it stands, then of the one kept), else all is put back.
  void AimAtWorstPoint(const TSpline& curve, TAreaList* groundAreas, TAreaList* couplerAreas, double rms,
                         int32_t effort);
  // A refined design is synthesised from precision points 1, 5 and 9 and its rotations at 5 and
  // 9 alone; the others only check that it closes there. Where it was refined loosely (see
  // TDyad::PositionsChecked), points 2-4 and 6-8 are moved onto the path it runs, each to its
  // nearest path point in turn, so that the same linkage closes at them: at a tight turn the
  // point of the curve may lie just beyond the reach of a linkage that passes within its
  // tolerance.
  void PointsOntoPath(TAreaList* groundAreas, TAreaList* couplerAreas);
  // Synthesis, constraints and the full rating at the rotations as they stand.
  void RateDesign(const TSpline& curve, TAreaList* groundAreas, TAreaList* couplerAreas);
  // The free rotations at positions 5 and 9 (fFree, with each link's MaxAngle in fFreeStep and
  // the range a refinement keeps them in, that or wider where the draw lies beyond, in fFreeBound).
  void CollectRotations();
  // Every link's rotations and the precision points, kept and put back (then collected again).
  void SaveRotations();
  void RestoreRotations();
  // A pattern search over the free rotations on FitMiss (MissOfDesign). True when it moved them.
  bool FitToCurve(const TSpline& curve, TAreaList* groundAreas, TAreaList* couplerAreas, bool loosely);
  // The design as it stands synthesised, loosely without closing at every precision position
  // (see TDyad::PositionsChecked), within the link checks and areas, and run over the input's
  // range (RunInput): whether it ran, in Error.Valid too. Error is reset first.
  bool Runs(TAreaList* groundAreas, TAreaList* couplerAreas, bool loosely);
  // FitMiss of the design as it stands; kFailedMiss when it cannot be built or run.
  double MissOfDesign(const TSpline& curve, TAreaList* groundAreas, TAreaList* couplerAreas, bool loosely);
  // Damped Gauss-Newton steps over the free rotations on the curve's CurveOffsets; the rotations
  // end at the best design it visited. The root mean square of the offsets there; kFailedMiss
  // when the design as it stands cannot be measured. Effort multiplies its iterations and designs.
  double LeastSquares(const TSpline& curve, TAreaList* groundAreas, TAreaList* couplerAreas, int32_t effort);
  // CurveOffsets of the design as it stands, then a term for the transmission angle and one for
  // each loop of the curve; false when it cannot be built, run, or keep the minimum
  // transmission angle.
  bool OffsetsOfDesign(const TSpline& curve, TAreaList* groundAreas, TAreaList* couplerAreas,
                       std::vector<double>& offsets);
  // The last RatePath's input ran its whole range: what it missed can be measured.
  bool fPathRan = false;
  // What the fit minimises: CurveMiss while fitting, and the smallest transmission angle.
  double FitMiss(const TSpline& curve) const;
  std::array<double*, 2 * TLinkList::kCapacity> fFree{};
  std::array<double, 2 * TLinkList::kCapacity> fFreeStep{};
  std::array<double, 2 * TLinkList::kCapacity> fFreeBound{};
  // What SaveRotations keeps: every link's rotations and the precision points (a refinement may
  // move point 5).
  std::array<std::array<double, TLink::kPositions + 1>, TLinkList::kCapacity + 1> fSaved{};
  TPrePointList fSavedPoints{TDyad::kPositions};
  size_t fFreeCount = 0;
  // Kept between candidates so that refining allocates nothing once they have grown.
  std::vector<double> fOffsets, fRotations;
  shared::TLeastSquares fLeastSquares;
};

}  // namespace vesk
