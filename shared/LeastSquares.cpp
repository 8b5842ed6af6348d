// The damped least-squares step.
#include "shared/LeastSquares.h"

#include <algorithm>

#include "shared/Matrix.h"

namespace shared {

double TLeastSquares::Squares(const std::vector<double>& r) {
  double sum = 0;
  // The cost that moves are compared by: r = {3, 4} gives 25.
  for (const double v : r) sum += v * v;
  return sum;
}

bool TLeastSquares::Measure(const TResiduals& residuals, const std::vector<double>& x,
                            std::vector<double>& r) {
  // Counted before the call, so a failed evaluation still uses up MaxEvaluations.
  ++Evaluations;
  if (!residuals(x, r)) return false;
  for (const double v : r)
    if (!std::isfinite(v)) return false;
  return true;
}

bool TLeastSquares::SolveMove(size_t n) {
  // (JᵀJ + damping · (its diagonal + floor)) move = −Jᵀr: positive definite for any damping > 0.
  TMatrix system(static_cast<int32_t>(n));
  for (size_t a = 0; a < n; ++a) {
    for (size_t b = 0; b < n; ++b) system.A[a][b] = fNormal[a * n + b];
    // Large damping shrinks the move toward a short step down the gradient. The floor keeps the
    // diagonal of an all-zero Jacobian column positive: its gradient is 0, so that parameter's
    // move solves to 0.
    system.A[a][a] += Damping * (fNormal[a * n + a] + DiagonalFloor);
    system.B[a] = -fGradient[a];
  }
  if (!system.Decompose()) return false;
  system.BackSubstitute();
  fMove.assign(system.B.begin(), system.B.end());
  double largest = 0;
  for (const double v : fMove) {
    if (!std::isfinite(v)) return false;
    largest = std::max(largest, std::fabs(v));
  }
  // Scales every component by one factor: with MaxMove 1, the move {4, -2} becomes {1, -0.5}.
  if (largest > MaxMove)
    for (double& v : fMove) v *= MaxMove / largest;
  return true;
}

bool TLeastSquares::Step(const TResiduals& residuals, std::vector<double>& x, std::vector<double>& r,
                         double& cost, const TKeep& keep) {
  const size_t n = x.size();
  const size_t m = r.size();
  if (n == 0 || m == 0 || !std::isfinite(cost)) return false;
  for (const double v : r)
    if (!std::isfinite(v)) return false;
  const auto lower = [this](size_t k) { return k < Lower.size() ? Lower[k] : -HUGE_VAL; };
  const auto upper = [this](size_t k) { return k < Upper.size() ? Upper[k] : HUGE_VAL; };

  // The derivatives by forward differences; a parameter whose move cannot be measured (or
  // changes the number of residuals) keeps a column of zeros and stays put.
  fJacobian.assign(m * n, 0.0);
  fShifted = x;
  for (size_t k = 0; k < n; ++k) {
    const double base = x[k];
    // At the upper bound the difference is taken downward, so the shifted point stays within
    // bounds.
    fShifted[k] = base + (base + Difference > upper(k) ? -Difference : Difference);
    // The step actually represented after rounding, not Difference itself, so the quotient below
    // is consistent.
    const double h = fShifted[k] - base;
    if (Measure(residuals, fShifted, fTrialR) && fTrialR.size() == m && h != 0)
      for (size_t i = 0; i < m; ++i) fJacobian[i * n + k] = (fTrialR[i] - r[i]) / h;
    fShifted[k] = base;
  }
  fNormal.assign(n * n, 0.0);
  fGradient.assign(n, 0.0);
  for (size_t a = 0; a < n; ++a) {
    for (size_t i = 0; i < m; ++i) fGradient[a] += fJacobian[i * n + a] * r[i];
    // The normal matrix is symmetric: only b <= a is summed, and it is mirrored.
    for (size_t b = 0; b <= a; ++b) {
      double sum = 0;
      for (size_t i = 0; i < m; ++i) sum += fJacobian[i * n + a] * fJacobian[i * n + b];
      fNormal[a * n + b] = fNormal[b * n + a] = sum;
    }
  }

  // A step that ended at the largest damping starts one below it: it may move again.
  Damping = std::clamp(Damping, MinDamping, MaxDamping / kDampingFactor);
  // A failed solve does not count as a trial but raises the damping, so the loop still ends once
  // MaxDamping is reached.
  for (int32_t trials = 0; trials < MaxTrials && Evaluations < MaxEvaluations && Damping < MaxDamping;) {
    if (!SolveMove(n)) {
      Damping *= kDampingFactor;
      continue;
    }
    ++trials;
    fTrial.resize(n);
    // Each parameter is clamped to its own bounds; a missing bound is infinite.
    for (size_t k = 0; k < n; ++k) fTrial[k] = std::clamp(x[k] + fMove[k], lower(k), upper(k));
    bool kept = false;
    // A keep test counts as one evaluation and leaves r and cost as they were.
    if (keep) {
      ++Evaluations;
      kept = keep(fTrial);
    } else if (Measure(residuals, fTrial, fTrialR) && fTrialR.size() == m) {
      const double trialCost = Squares(fTrialR);
      // Only a strictly lower sum is kept; an equal cost is refused.
      kept = trialCost < cost;
      if (kept) {
        cost = trialCost;
        // Swapping avoids a copy; fTrialR then holds the old residuals as scratch space.
        r.swap(fTrialR);
      }
    }
    if (kept) {
      x = fTrial;
      // Success lowers the damping for the next step: 1e-2 becomes 1e-3.
      Damping = std::max(Damping / kDampingFactor, MinDamping);
      return true;
    }
    Damping *= kDampingFactor;
  }
  return false;
}

}  // namespace shared
