// One damped least-squares (Levenberg-Marquardt) step, the one both programs' fits take: the
// residuals' derivatives by forward differences, the damped normal equations solved by TMatrix
// for a move of every parameter at once, the damping raised until a move is kept and lowered
// after one is.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace shared {

class TLeastSquares {
 public:
  // The residuals at x; false when x cannot be measured. Residuals that are no number count as
  // not measured.
  using TResiduals = std::function<bool(const std::vector<double>& x, std::vector<double>& r)>;
  // Whether the move to x is kept; without one, a move is kept when its sum of squares is lower.
  using TKeep = std::function<bool(const std::vector<double>& x)>;

  static constexpr double kDampingFactor = 10;

  // The forward difference of each parameter, taken the other way where it would pass Upper.
  double Difference = 1e-6;
  // The damping of the next step, kept between steps; it stays within MinDamping and MaxDamping,
  // and a step stops raising it at MaxDamping.
  double Damping = 1e-2;
  double MinDamping = 1e-6;
  double MaxDamping = 1e4;
  // Added to each diagonal element of the normal matrix under the damping, so that a parameter
  // that moves no residual (a rank-deficient Jacobian) leaves the system solvable and stays put.
  double DiagonalFloor = 1e-9;
  // Moves tried per step at most.
  int32_t MaxTrials = std::numeric_limits<int32_t>::max();
  // The largest change of one parameter in a move; a longer move is shortened to it, its
  // direction kept.
  double MaxMove = HUGE_VAL;
  // Each parameter's bounds (empty: none); a move is held within them.
  std::vector<double> Lower, Upper;
  // Residual evaluations so far; a step tries no move once MaxEvaluations are done.
  int64_t Evaluations = 0;
  int64_t MaxEvaluations = std::numeric_limits<int64_t>::max();

  // The residuals at x, counted as an evaluation; false when not measured or not all numbers.
  bool Measure(const TResiduals& residuals, const std::vector<double>& x, std::vector<double>& r);

  // One step from x, whose residuals r (measured) have the sum of squares cost. True when a move
  // was kept: x holds it, and without keep r and cost hold its residuals and their sum. False
  // when no move was kept (x, r and cost unchanged): the residuals at x cannot be measured, no
  // damped system could be solved, or every move tried was refused.
  bool Step(const TResiduals& residuals, std::vector<double>& x, std::vector<double>& r, double& cost,
            const TKeep& keep = {});

  static double Squares(const std::vector<double>& r);

 private:
  // The move for the current damping into fMove; false when the damped system has no finite
  // solution.
  bool SolveMove(size_t n);

  std::vector<double> fJacobian, fNormal, fGradient, fMove, fShifted, fTrial, fTrialR;
};

}  // namespace shared
