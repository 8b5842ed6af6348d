// TMechOptimize: fits a linkage to its target curve by a coordinate pattern search over the design
// positions of its unlocked joints, each objective evaluation solving the whole mechanism.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "animator/engine/CurveDeviation.h"
#include "shared/Complex.h"
#include "shared/LeastSquares.h"

namespace quillon {

class TAniMechanism;

// Objectives the optimiser can minimise.
constexpr int32_t kFitIntegral = 0;
constexpr int32_t kFitMaxDeviation = 1;
constexpr int32_t kFitCombined = 2;

// The program-wide fitting mode (one of the objectives above), 0 at start; the curve editor's
// option sets it and the animation view hands it to each run.
extern int32_t FittingMode;

// Why the linkage cannot be fitted to its curve, empty when it can: no curve or one of a single
// point, a curve without length or too large to measure, no output joint, or one that does not
// move.
std::string FitRefusal(const TAniMechanism& mechanism);

class TMechOptimize {
 public:
  // The objective of a design that cannot be judged. A combined error can exceed it, so whether a
  // design was feasible is kept beside its objective, and any feasible design ranks before it.
  static constexpr double kInfeasible = 1e10;
  // The result is judged against the start on the path solved at this many steps per cycle (or
  // at the document's own count where that is finer): the chords of a coarse path cut corners
  // by more than the fit may gain.
  static constexpr int32_t kJudgeSteps = 720;
  // Sizes of the steps after a move was kept and after neither direction helped.
  static constexpr double kGrowth = 2.0;
  static constexpr double kShrink = 0.5;
  // A curve farther from the start path than this many times the linkage's size (the rectangle
  // of its joints and that path) is beyond its reach: the fit is refused.
  static constexpr double kReach = 2.0;
  static constexpr double kSizeGrowth = 2.0;
  // A search that settles having gained at least this share of the objective since the last
  // start of its steps starts them again from where it stands, at most kRestarts times.
  static constexpr double kRestartGain = 0.01;
  static constexpr int32_t kRestarts = 10;
  // A search that settles without such a gain goes on from a random move away from the best
  // design, each coordinate by up to kKickSize times the start step (twice that after every
  // other move that gained less), at most kKicks times; a move is drawn again up to kKickTries
  // times while it is not feasible.
  static constexpr int32_t kKicks = 16;
  // The search stops sooner, after this many random moves in a row that gained less.
  static constexpr int32_t kIdleKicks = 6;
  static constexpr double kKickSize = 0.5;
  static constexpr int32_t kKickTries = 10;
  // Random directions tried after a pass that kept no move.
  static constexpr int32_t kPolls = 8;
  // The least-squares step: its first and least damping, the most a pass starts with, and the
  // moves it tries a pass, each damped kDampingFactor times harder than the last. Its offsets are
  // weighted by their distance, at least kWeightFloor curve lengths.
  static constexpr double kFirstDamping = 1e-3;
  static constexpr double kMinDamping = 1e-9;
  static constexpr double kPassDamping = 0.1;
  static constexpr int32_t kNewtonTrials = 8;
  static constexpr double kWeightFloor = 1e-6;
  // Passes between two fine judgements of a candidate result.
  static constexpr int32_t kCheckPasses = 8;

  // One coordinate of a joint: even variable numbers move y, odd ones x.
  struct TVariable {
    int32_t JointIndex = 0;
    // Objective after the last move tried, and whether that design was feasible.
    double Value = 0;
    // Signed, its own size: grown after a move it made was kept, shrunk after a pass in which
    // neither direction helped. A kept move in the reversed direction keeps the sign.
    double Step = 0;
    bool Feasible = false;
  };

  int32_t Capacity = 0;
  // Passes done since Start.
  int32_t Iterations = 0;
  uint8_t Done = 0;
  // Start found nothing it could fit and said why in the message log: Iterate and Accept do
  // nothing.
  bool Refused = false;
  // The last variable whose move the last pass kept, -1 when none.
  int32_t BestVariable = -1;
  std::vector<TVariable> Variables;
  // Objective of the best design found, which the mechanism holds between passes, and whether
  // it is feasible.
  double Best = 0;
  bool BestFeasible = false;
  TAniMechanism* Mechanism = nullptr;
  int32_t MaxIterations = 10000;
  // The step every variable starts with and grows back to at most: a fifth of the curve length.
  double StepSize = 0.001;
  // A variable whose step has shrunk below this has settled; the run is done when all have.
  double MinStep = 1e-5;
  // Whether each pass starts with a least-squares step (NewtonMove); without it a pass is the
  // coordinate search alone.
  bool NewtonSteps = true;
  // kFitIntegral, kFitMaxDeviation or kFitCombined; any other value minimises the integral.
  int32_t Mode = kFitIntegral;

  // Solved length of the start design: a trial that solves fewer steps is not feasible, so a fit
  // never shortens the motion range.
  int32_t MinLen = 0;
  // Every joint stays within this rectangle: the one holding the start design's joints and the
  // curve, widened on each side by half its larger side. Unbounded until Start.
  shared::TComplex RegionMin{-HUGE_VAL, -HUGE_VAL};
  shared::TComplex RegionMax{HUGE_VAL, HUGE_VAL};
  // Nor may the rectangle of the joints grow beyond kSizeGrowth times the larger side of the start
  // design's joints or of the curve: a fit keeps the linkage about its size.
  double MaxSize = HUGE_VAL;

  // Objective evaluations since Start, each a whole solution of the mechanism.
  int64_t Solves = 0;
  // The last Objective and whether its design was feasible.
  double LastValue = 0;
  bool LastFeasible = false;

  int32_t VariableCount() const { return static_cast<int32_t>(Variables.size()); }

  // Binds the mechanism, gives every unlocked joint's y and x a step of a fifth of the curve
  // length and judges the start design; one that cannot be scored is named in the message log.
  // A linkage that cannot be fitted (FitRefusal, or a start whose distance from the curve is no
  // number) is refused with the reason in the log: the run is done with nothing to move.
  void Start(TAniMechanism& mechanism);
  // One pass: a least-squares step (NewtonSteps), then every variable tries its step, then the
  // reverse, and keeps the first move that improves on the current design. After a pass that kept
  // a move the pass's moves are repeated further while that helps; after one that kept none, a
  // few random oblique moves are tried. A search that settles while still gaining starts its
  // steps again (kRestartGain); one that settles without goes on from a random move (kKicks).
  // Answers Done: every step has shrunk below MinStep, or MaxIterations passes are done. A search
  // that settles farther from the curve than the start goes on once more from the result, every
  // trial held no farther. A finished or unstarted run moves nothing.
  bool Iterate();
  // Hands back the result: the best design visited that is no farther from the curve than the
  // start, by the curve's largest distance from the path and by the largest and the mean
  // distance of its points (the start itself when none is), and that runs as much of its cycle.
  // Best := its Objective, which leaves the mechanism solved; marks the mechanism optimised. Where
  // that is not the search's last design, the message log says which design is kept and why. A
  // run that found no feasible design marks nothing and says why in the message log.
  void Accept();
  // Every fourth pass.
  bool IsRedrawTurn() const { return Iterations % 4 == 0; }
  // Solves the mechanism; kInfeasible when a joint lies outside the region, the design is not
  // feasible or solves fewer steps than MinLen, else the measure of Mode. Sets LastFeasible.
  double Objective();

 private:
  // How far the curve lies from a path, and the share of the cycle the path runs.
  struct TJudgement {
    TCurveDistances Distances;
    double Share = 0;
  };

  double& Coordinate(int32_t variable);
  bool Movable(int32_t variable) const;
  bool InRegion() const;
  // A step after a kept move: kGrowth times as large, at most StepSize, its sign kept.
  double Grown(double step) const;
  // Tries the variable at start + step; keeps the move when it improves on Best.
  bool TryMove(int32_t variable, double start, double step);
  // Objective of the design as it stands; when it improves on the search's it becomes the search's
  // design, and when it improves on Best the best design too.
  bool Improves();
  // A random move away from the best design to a feasible one; false when none is found.
  bool Kick();
  // After a pass that kept a move: the pass's moves again, and again twice as far, while that
  // improves on the current design.
  void PatternMove();
  // After a pass that kept none: kPolls random directions, each both ways, up to the first that
  // improves.
  void PollAround();
  // A damped least-squares step (shared::TLeastSquares) on the tracer's offsets from the curve at
  // N + 1 equal lengths along both; kept when it improves.
  void NewtonMove();
  // The solved design's offsets from the curve at CurveAt, the tracer taken at the same arc
  // length along its path, in curve lengths, times Weights; false when they cannot be measured
  // (no tracer, fewer steps than MinLen, or not as many points as the weights).
  bool Residuals(std::vector<double>& residuals) const;
  // The path of the solved design against the curve.
  TJudgement JudgeSolved() const;
  // The current design solved at kJudgeSteps (or N where that is finer); the caller solves it
  // again at N.
  TJudgement JudgeFine();
  static bool NoFarther(const TJudgement& judged, const TJudgement& start);
  // The solved path is no farther from the curve than the start's at the document's step count,
  // and runs as much of the cycle.
  bool SolvedNoFarther() const;
  // Goes on from the result with every trial held no farther from the curve than the start.
  void Confine();
  // A kept move whose solved path is no farther than the start's becomes the candidate result.
  void NoteCandidate();
  // The candidate, judged finely; when it holds it becomes the result.
  void CheckCandidate();
  // Why the current design does not hold against the start: the first measure it fails, on the
  // fine path or else on the document's.
  std::string FartherReason();
  // The variables' coordinates, in order.
  void Design(std::vector<double>& design);
  void SetDesign(const std::vector<double>& design);

  // The curve's sampled points and its control points, taken at Start.
  std::vector<shared::TComplex> CurvePoints;
  std::vector<shared::TComplex> ControlPoints;
  // Whether the result is judged against the start (a start that cannot be scored is not).
  bool Guarded = false;
  TJudgement StartCoarse;
  TJudgement StartFine;
  // The best design known to hold against the start, and a later one yet to be judged finely.
  std::vector<double> Result;
  // The design the run started from.
  std::vector<double> StartDesign;
  std::vector<double> Candidate;
  bool CandidatePending = false;
  int32_t PassesSinceCheck = 0;
  // The search goes on from the result, every trial held no farther than the start (Confine).
  bool Confined = false;
  // The least-squares step; its residuals, their weights and the
  // design in curve lengths, kept so that a pass allocates little.
  shared::TLeastSquares Step;
  std::vector<double> Residual, Weights, Parameters;
  // The curve at N + 1 equal lengths along it. (A step on the integral's own offsets,
  // interpolated between the points it judges, left fits farther from the curve.)
  std::vector<shared::TComplex> CurveAt;
  // Restarts of the steps and random moves so far, and the best objective at the last.
  int32_t Restarts = 0;
  int32_t Kicks = 0;
  int32_t IdleKicks = 0;
  double RestartBest = 0;
  // The search's own design and objective, which after a random move may be worse than Best; the
  // best design (Home); the search's design while it lies away from that (Exploring).
  double Current = 0;
  bool CurrentFeasible = false;
  std::vector<double> Home, Explore;
  bool Exploring = false;
  std::mt19937 Random;
  // Designs of the pass under way, kept between passes so that a pass allocates nothing.
  std::vector<double> PassStart, Base, Trial, Kept;
};

}  // namespace quillon
