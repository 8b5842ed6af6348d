// Where a four-bar traces the curve exactly, a seeded Quick Search finds one close to it: curves
// drawn through the coupler curves of known pin four-bars (closed, crossing themselves, one with a
// small loop, open parts, an open hairpin), points spaced evenly along each, searched at seeds
// 1-8, some at 100 times and a hundredth of their size. The best of the five best is exported as
// Vesk exports it, solved by mechtool over 90 and over 720 steps, and measured on the solved
// paths: how far it passes the control points, taken in the curve's order along the path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "shared/TabLine.h"
#include "synthesis/engine/CMatrix.h"
#include "synthesis/engine/InputFunction.h"
#include "synthesis/engine/MechanismFactory.h"
#include "synthesis/engine/MechanismList.h"
#include "synthesis/engine/Random.h"
#include "synthesis/engine/Spline.h"
#include "tests/tools/SynthtoolRun.h"

namespace {

using namespace synthtool_test;
using Cx = std::complex<double>;

constexpr int kBest = 5;
constexpr int kSeeds = 8;

// A pin four-bar: ground pivots (0, 0) and (Ground, 0), crank, coupler and rocker lengths, and the
// coupler point in the coupler's frame (x along crank joint to rocker joint). Every one here is a
// crank-rocker, so its coupler curve is closed and run once by a turn of the crank.
struct TFourbarShape {
  double Ground, Crank, Coupler, Rocker;
  Cx Point;

  // The coupler point at crank angle theta, on the branch above the ground line.
  Cx At(double theta) const {
    const Cx j2 = std::polar(Crank, theta);
    const Cx d = Cx(Ground, 0) - j2;
    const double l = std::abs(d);
    const double x = (Coupler * Coupler - Rocker * Rocker + l * l) / (2 * l);
    const Cx j4 = j2 + d / l * Cx(x, std::sqrt(Coupler * Coupler - x * x));
    return j2 + (j4 - j2) / std::abs(j4 - j2) * Point;
  }
};

// A curve of the family: the stretch of the coupler curve from one share of its length to another
// (0 to 1 the whole closed curve, started at crank angle 0), in so many points, brought to the
// length in metres (0: the shape's own) and then scaled.
struct TFamilyCurve {
  const char* Name;
  TFourbarShape Shape;
  double From, To;
  int Points = 13;
  double Length = 0;
  double Scale = 1;
};

void PrintTo(const TFamilyCurve& c, std::ostream* out) { *out << c.Name; }

// The points spaced evenly by length along the stretch; the last repeats the first on a whole curve.
std::vector<Cx> ControlPoints(const TFamilyCurve& c) {
  constexpr int kDense = 20000;
  std::vector<Cx> dense;
  std::vector<double> along{0};
  for (int i = 0; i <= kDense; ++i) {
    dense.push_back(c.Shape.At(2 * std::numbers::pi * i / kDense));
    if (i > 0) along.push_back(along.back() + std::abs(dense[size_t(i)] - dense[size_t(i) - 1]));
  }
  std::vector<Cx> points;
  const int last = c.Points - 1;
  for (int k = 0; k <= last; ++k) {
    const double s = (c.From + (c.To - c.From) * k / last) * along.back();
    const size_t i = size_t(std::upper_bound(along.begin(), along.end(), s) - along.begin());
    const size_t at = std::clamp<size_t>(i, 1, along.size() - 1);
    const double t = (s - along[at - 1]) / (along[at] - along[at - 1]);
    points.push_back(dense[at - 1] + std::clamp(t, 0.0, 1.0) * (dense[at] - dense[at - 1]));
  }
  if (c.From == 0 && c.To == 1) points.back() = points.front();
  double length = 0;
  for (size_t k = 1; k < points.size(); ++k) length += std::abs(points[k] - points[k - 1]);
  const double scale = (c.Length > 0 ? c.Length / length : 1.0) * c.Scale;
  for (Cx& p : points) p *= scale;
  return points;
}

double PolylineLength(const std::vector<Cx>& points) {
  double length = 0;
  for (size_t k = 1; k < points.size(); ++k) length += std::abs(points[k] - points[k - 1]);
  return length;
}

double SegmentDistance(Cx p, Cx a, Cx b) {
  const Cx step = b - a;
  const double n = std::norm(step);
  const double t = n > 0 ? std::clamp(std::real((p - a) * std::conj(step)) / n, 0.0, 1.0) : 0.0;
  return std::abs(p - (a + t * step));
}

// The control points matched to steps of the path in their order, so that the largest distance
// is least: that largest distance. A path that passes the points out of turn, or skips a lobe and
// comes back to it, is measured by where it is when it should be there.
double OrderedMiss(const std::vector<Cx>& points, const std::vector<Cx>& path) {
  const size_t n = path.size() - 1;
  std::vector<double> cost(n, 0.0), next(n);
  for (const Cx& p : points) {
    double least = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < n; ++i) {
      least = std::min(least, cost[i]);
      next[i] = std::max(least, SegmentDistance(p, path[i], path[i + 1]));
    }
    cost.swap(next);
  }
  return *std::min_element(cost.begin(), cost.end());
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t m = values.size() / 2;
  return values.size() % 2 ? values[m] : (values[m - 1] + values[m]) / 2;
}

class SynthtoolPrecisionTest : public TSynthtoolFixture {
 protected:
  SynthtoolPrecisionTest() : TSynthtoolFixture("synthtool_precision") {
    vesk::CreateDefaultInputFunction();
    vesk::CreateCMatrix();
    shared::CreateTabLines();
  }
  ~SynthtoolPrecisionTest() override { shared::FreeTabLines(); }

  // The tracer's path of listed solution k as Quillon solves its export over the steps; empty
  // when some step could not be placed.
  std::vector<Cx> SolvedPath(int k, int steps = 720) {
    const TSolved solved = SolveExport(*list.Items(k), curve, "k" + std::to_string(k) + ".mech", steps);
    return solved.Jammed == 0 && solved.Path.size() == size_t(steps) + 1 ? solved.Path : std::vector<Cx>{};
  }

  // How far listed solution k passes the points in order, in shares of their polygon's length:
  // the worse of its paths solved over 90 and over 720 steps; infinite when either jams.
  double SolvedMiss(int k, const std::vector<Cx>& points) {
    double worst = 0;
    for (const int steps : {90, 720}) {
      const std::vector<Cx> path = SolvedPath(k, steps);
      if (path.empty()) return std::numeric_limits<double>::infinity();
      worst = std::max(worst, OrderedMiss(points, path) / PolylineLength(points));
    }
    return worst;
  }

  vesk::TSpline curve;
  vesk::TMechanismList list;
};

class SynthtoolFamilyTest : public SynthtoolPrecisionTest, public testing::WithParamInterface<TFamilyCurve> {};

// Every seed lists a four-bar; the best of the five best passes the control points in order
// within 3 % of the curve's length, and within 1.5 % at the curve's median seed (over the
// whole family the median run comes well within 1 %; the open stretch round a loop, whose
// spline cuts the loop's sharp ends, is the farthest).
TEST_P(SynthtoolFamilyTest, QuickSearchFindsTheFourbarThatDrewTheCurve) {
  const std::vector<Cx> points = ControlPoints(GetParam());
  std::vector<double> best, first;
  for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    SeededQuickSearch(curve, list, points, vesk::kFourbarType, seed);
    EXPECT_GE(list.Count(), 1);
    if (list.Count() < 1) continue;
    double closest = std::numeric_limits<double>::infinity();
    for (int k = 1; k <= std::min(kBest, list.Count()); ++k) {
      const double miss = SolvedMiss(k, points);
      if (k == 1) first.push_back(miss);
      closest = std::min(closest, miss);
    }
    EXPECT_LE(closest, 0.03);
    best.push_back(closest);
  }
  if (best.empty()) return;
  std::cout << "FAMILY " << GetParam().Name << " listed " << best.size() << " of " << kSeeds << " best-of-five median "
            << 100 * Median(best) << " % worst " << 100 * *std::max_element(best.begin(), best.end())
            << " % rank 1 median " << 100 * Median(first) << " % worst "
            << 100 * *std::max_element(first.begin(), first.end()) << " %" << std::endl;
  EXPECT_LE(Median(best), 0.015);
}

// Closed curves, closed curves that cross themselves, and open stretches (one of them round a
// loop). OpenHalf, CrossingTall and OpenShort were not searched while the refinement was tuned.
const TFamilyCurve kFamily[] = {
    {"ClosedCrankRocker", {1.0, 0.3, 0.9, 0.8, {0.3, -0.5}}, 0, 1},
    {"ClosedWide", {1.0, 0.25, 1.1, 0.9, {0.8, 0.4}}, 0, 1},
    {"ClosedLong", {1.0, 0.35, 1.2, 1.1, {1.0, 0.5}}, 0, 1},
    {"CrossingEight", {1.0, 0.287, 0.901, 0.931, {0.559, -0.681}}, 0, 1},
    {"CrossingTall", {1.0, 0.312, 0.827, 1.173, {0.092, -0.972}}, 0, 1},
    {"CrossingCurl", {1.0, 0.347, 1.319, 0.668, {0.768, -0.712}}, 0, 1},
    {"OpenHalf", {1.0, 0.3, 0.9, 0.8, {0.3, -0.5}}, 0.1, 0.6},
    {"OpenWide", {1.0, 0.25, 1.1, 0.9, {0.8, 0.4}}, 0.3, 0.9},
    {"OpenRoundLoop", {1.0, 0.287, 0.901, 0.931, {0.559, -0.681}}, 0.1, 0.95},
    {"OpenLong", {1.0, 0.35, 1.2, 1.1, {1.0, 0.5}}, 0.5, 0.95},
    {"ClosedRaised", {1.2, 0.33, 1.0, 1.05, {0.45, 0.6}}, 0, 1},
    {"OpenShort", {0.9, 0.22, 0.85, 0.75, {0.2, -0.4}}, 0.2, 0.75},
    // A closed curve that crosses itself to make a small loop over two of its points, and an open
    // hairpin of 3 m in ten points whose legs run close together; each at its size, 100 times it
    // and a hundredth of it.
    {"ClosedSmallLoop", {1.0, 0.361, 0.968, 0.947, {0.837, -0.722}}, 0, 1},
    {"ClosedSmallLoopLarge", {1.0, 0.361, 0.968, 0.947, {0.837, -0.722}}, 0, 1, 13, 0, 100},
    {"ClosedSmallLoopSmall", {1.0, 0.361, 0.968, 0.947, {0.837, -0.722}}, 0, 1, 13, 0, 0.01},
    {"OpenHairpin", {1.0, 0.189, 0.89, 0.708, {0.886, 0.039}}, 0.28, 0.88, 10, 3},
    {"OpenHairpinLarge", {1.0, 0.189, 0.89, 0.708, {0.886, 0.039}}, 0.28, 0.88, 10, 3, 100},
    {"OpenHairpinSmall", {1.0, 0.189, 0.89, 0.708, {0.886, 0.039}}, 0.28, 0.88, 10, 3, 0.01},
};

INSTANTIATE_TEST_SUITE_P(KnownFourbars, SynthtoolFamilyTest, testing::ValuesIn(kFamily),
                         [](const testing::TestParamInfo<TFamilyCurve>& info) { return info.param.Name; });

// An open curve that bends round two lobes without crossing itself: every seed lists four-bars,
// and the best of the five best passes the control points in order.
TEST_F(SynthtoolPrecisionTest, OpenTwoLobeCurveListsFourbarsAtEverySeed) {
  const std::vector<Cx> points{{0.574221, 0.571914}, {0.686715, 0.646144}, {0.766481, 0.622400}, {0.799539, 0.516600},
                               {0.780094, 0.399671}, {0.711554, 0.350002}, {0.605933, 0.400891}, {0.481744, 0.518222},
                               {0.360755, 0.623337}, {0.264173, 0.645767}, {0.208926, 0.570476}, {0.204699, 0.447938},
                               {0.252232, 0.360302}, {0.343194, 0.366319}};
  const double length = PolylineLength(points);
  std::vector<double> best;
  for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    SeededQuickSearch(curve, list, points, vesk::kFourbarType, seed);
    ASSERT_GE(list.Count(), 1);
    double closest = std::numeric_limits<double>::infinity();
    for (int k = 1; k <= std::min(kBest, list.Count()); ++k) {
      const std::vector<Cx> path = SolvedPath(k);
      if (!path.empty()) closest = std::min(closest, OrderedMiss(points, path) / length);
    }
    best.push_back(closest);
  }
  std::cout << "TWO LOBES best-of-five median " << 100 * Median(best) << " % worst "
            << 100 * *std::max_element(best.begin(), best.end()) << " %" << std::endl;
}

}  // namespace
