// TLeastSquares: the damped step on a circle fitted to points, whose minimum follows from the
// points' symmetry; parameters that move no residual or move the same ones; residuals that are no
// number; moves judged by the caller, bounded and shortened.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "shared/LeastSquares.h"

using shared::TLeastSquares;

namespace {

struct TPoint {
  double X, Y;
};

// Sixteen points about (2, -1) at equal angles, alternately 0.9 and 1.1 from it. By symmetry the
// circle nearest them in the least-squares sense has that centre; for a fixed centre the best
// radius is the mean distance, 1.
std::vector<TPoint> RingPoints() {
  std::vector<TPoint> points;
  for (int k = 0; k < 16; ++k) {
    const double angle = k * std::numbers::pi / 8;
    const double radius = k % 2 == 0 ? 0.9 : 1.1;
    points.push_back({2 + radius * std::cos(angle), -1 + radius * std::sin(angle)});
  }
  return points;
}

// Each point's distance from the circle; centre (x[0] + x[3], x[1]) when there are four
// parameters, so that x[0] and x[3] move the same residuals.
TLeastSquares::TResiduals CircleResiduals(const std::vector<TPoint>& points) {
  return [points](const std::vector<double>& x, std::vector<double>& r) {
    const double cx = x[0] + (x.size() > 3 ? x[3] : 0.0);
    r.clear();
    for (const TPoint& p : points) r.push_back(std::hypot(p.X - cx, p.Y - x[1]) - x[2]);
    return true;
  };
}

// Steps until one keeps no move; answers the steps taken. Near the minimum the sum of squares
// changes by less than its rounding, so the parameters end within about 1e-8 of it.
int StepToEnd(TLeastSquares& ls, const TLeastSquares::TResiduals& f, std::vector<double>& x) {
  std::vector<double> r;
  if (!ls.Measure(f, x, r)) return -1;
  double cost = TLeastSquares::Squares(r);
  int steps = 0;
  while (steps < 200 && ls.Step(f, x, r, cost)) ++steps;
  return steps;
}

TEST(LeastSquaresTest, FitsTheCircleTheSymmetryOfThePointsGives) {
  const std::vector<TPoint> points = RingPoints();
  TLeastSquares ls;
  std::vector<double> x{2.4, -0.5, 0.4};
  EXPECT_GT(StepToEnd(ls, CircleResiduals(points), x), 2);
  EXPECT_NEAR(x[0], 2, 1e-7);
  EXPECT_NEAR(x[1], -1, 1e-7);
  EXPECT_NEAR(x[2], 1, 1e-7);
  // The sum of squares at the minimum: sixteen distances of 0.1.
  std::vector<double> r;
  ASSERT_TRUE(ls.Measure(CircleResiduals(points), x, r));
  EXPECT_NEAR(TLeastSquares::Squares(r), 16 * 0.01, 1e-12);
}

// A parameter that moves no residual, and two that move the same ones: the normal matrix is
// singular, yet every step solves, the idle parameter stays where it is and the pair ends where
// its sum is the centre.
TEST(LeastSquaresTest, RankDeficientJacobianStillSteps) {
  const std::vector<TPoint> points = RingPoints();
  struct TCase {
    const char* Name;
    TLeastSquares::TResiduals Residuals;
    std::vector<double> Start;
  };
  const auto idle = [f = CircleResiduals(points)](const std::vector<double>& x, std::vector<double>& r) {
    return f({x[0], x[1], x[2]}, r);
  };
  const std::vector<TCase> cases = {
      {"a parameter that moves nothing", idle, {2.4, -0.5, 0.4, 7}},
      {"two that move the same", CircleResiduals(points), {1.4, -0.5, 0.4, 1.0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TLeastSquares ls;
    std::vector<double> x = c.Start;
    EXPECT_GT(StepToEnd(ls, c.Residuals, x), 2);
    EXPECT_NEAR(x[1], -1, 1e-7);
    EXPECT_NEAR(x[2], 1, 1e-7);
    for (const double v : x) EXPECT_TRUE(std::isfinite(v));
    if (c.Start[3] == 7) {
      EXPECT_NEAR(x[0], 2, 1e-7);
      EXPECT_EQ(x[3], 7);
    } else {
      EXPECT_NEAR(x[0] + x[3], 2, 1e-7);
    }
  }
}

// Residuals that are no number: a start so measured takes no step; a parameter whose difference
// gives none keeps a zero derivative; a move into them is refused, the damping raised, and the
// fit goes on outside them.
TEST(LeastSquaresTest, ResidualsThatAreNoNumberAreRefused) {
  const std::vector<TPoint> points = RingPoints();
  const auto circle = CircleResiduals(points);
  for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    SCOPED_TRACE(bad);
    // No number below a radius of 0.95, and none at all while the centre lies right of x = 2.5.
    const auto f = [&](const std::vector<double>& x, std::vector<double>& r) {
      circle(x, r);
      if (x[2] < 0.95 || x[0] > 2.5) r[3] = bad;
      return true;
    };
    TLeastSquares ls;
    std::vector<double> r;
    std::vector<double> x{2.6, -0.5, 1.2};
    EXPECT_FALSE(ls.Measure(f, x, r));
    double cost = 1;
    const std::vector<double> start = x;
    EXPECT_FALSE(ls.Step(f, x, r, cost));
    EXPECT_EQ(x, start);

    x = {2.3, -0.6, 1.3};
    EXPECT_GT(StepToEnd(ls, f, x), 0);
    EXPECT_NEAR(x[0], 2, 1e-7);
    EXPECT_NEAR(x[1], -1, 1e-7);
    EXPECT_NEAR(x[2], 1, 1e-7);

    // At the edge the difference in x[0] gives no number: that column stays zero and x[0] put.
    x = {2.5, -0.6, 1.3};
    ASSERT_TRUE(ls.Measure(f, x, r));
    cost = TLeastSquares::Squares(r);
    ASSERT_TRUE(ls.Step(f, x, r, cost));
    EXPECT_EQ(x[0], 2.5);
  }
}

// A caller that judges moves itself: refused moves raise the damping tenfold each, MaxTrials per
// step; a kept one lowers it. Bounds hold every move and the difference is taken inwards at an
// upper bound; MaxMove shortens a move, its direction kept.
TEST(LeastSquaresTest, KeptMovesBoundsAndLength) {
  const auto f = CircleResiduals(RingPoints());
  std::vector<double> r;
  double cost = 0;
  const auto startAt = [&](TLeastSquares& ls, std::vector<double>& x) {
    ASSERT_TRUE(ls.Measure(f, x, r));
    cost = TLeastSquares::Squares(r);
  };

  TLeastSquares refusing;
  refusing.MaxTrials = 3;
  refusing.Damping = 1e-3;
  std::vector<double> x{2.4, -0.5, 0.4};
  startAt(refusing, x);
  int asked = 0;
  EXPECT_FALSE(refusing.Step(f, x, r, cost, [&](const std::vector<double>&) { return ++asked, false; }));
  EXPECT_EQ(asked, 3);
  EXPECT_DOUBLE_EQ(refusing.Damping, 1);
  EXPECT_EQ(x, (std::vector<double>{2.4, -0.5, 0.4}));
  EXPECT_TRUE(refusing.Step(f, x, r, cost, [](const std::vector<double>&) { return true; }));
  EXPECT_DOUBLE_EQ(refusing.Damping, 0.1);

  TLeastSquares bounded;
  bounded.Upper = {2.2, HUGE_VAL, 0.8};
  bounded.Lower = {1.0, -0.8, 0.0};
  x = {2.2, -0.5, 0.4};
  startAt(bounded, x);
  for (int k = 0; k < 50 && bounded.Step(f, x, r, cost); ++k) {
    EXPECT_LE(x[0], 2.2);
    EXPECT_GE(x[1], -0.8);
    EXPECT_LE(x[2], 0.8);
  }
  EXPECT_EQ(x[2], 0.8);
  EXPECT_EQ(x[1], -0.8);

  TLeastSquares shortened;
  shortened.MaxMove = 0.01;
  x = {2.4, -0.5, 0.4};
  const std::vector<double> start = x;
  startAt(shortened, x);
  ASSERT_TRUE(shortened.Step(f, x, r, cost));
  double largest = 0;
  for (size_t k = 0; k < x.size(); ++k) largest = std::max(largest, std::fabs(x[k] - start[k]));
  EXPECT_NEAR(largest, 0.01, 1e-15);
}

}  // namespace
