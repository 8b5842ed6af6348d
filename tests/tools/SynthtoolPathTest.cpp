// Seeded Quick Searches of every chain type on open, looped and closed curves, run as synthtool
// generate runs them; the best solutions exported to Quillon as Vesk exports them and solved
// there by mechtool over 720 steps run paths that pass their precision points and follow the
// whole curve, measured on the solved path.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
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

const fs::path kFixtures(SUITE_FIXTURES);

constexpr int kBest = 5;

std::vector<Cx> ReadCurve(const fs::path& file) {
  std::vector<Cx> points;
  std::ifstream in(file);
  for (double x, y; in >> x >> y;) points.emplace_back(x, y);
  return points;
}

double PolylineLength(const std::vector<Cx>& points) {
  double length = 0;
  for (size_t k = 1; k < points.size(); ++k) length += std::abs(points[k] - points[k - 1]);
  return length;
}

double DistanceFromPolyline(Cx p, const std::vector<Cx>& line) {
  double nearest = std::abs(p - line.front());
  for (size_t k = 1; k < line.size(); ++k) {
    const Cx step = line[k] - line[k - 1];
    const double t = std::clamp(std::real((p - line[k - 1]) * std::conj(step)) / std::norm(step), 0.0, 1.0);
    nearest = std::min(nearest, std::abs(p - (line[k - 1] + t * step)));
  }
  return nearest;
}

class SynthtoolPathTest : public TSynthtoolFixture {
 protected:
  SynthtoolPathTest() : TSynthtoolFixture("synthtool_path") {
    vesk::CreateDefaultInputFunction();
    vesk::CreateCMatrix();
    shared::CreateTabLines();
  }
  ~SynthtoolPathTest() override { shared::FreeTabLines(); }

  // As synthtool generate --seed 7 --budget 80000 fills its list, without the files.
  // With a total input rotation in degrees (0 for none) prescribed as the options dialog does.
  void Generate(const std::string& file, int type, double totalInDegrees = 0, uint32_t seed = 7) {
    valid = SeededQuickSearch(curve, list, ReadCurve(kFixtures / file), uint8_t(type), seed,
                              totalInDegrees * std::numbers::pi / 180);
  }

  // Listed solution k exported as Vesk hands it to Quillon, then solved by mechtool.
  TSolved Solve(int k, int steps = 720) {
    return SolveExport(*list.Items(k), curve, "k" + std::to_string(k) + ".mech", steps);
  }

  vesk::TSpline curve;
  vesk::TMechanismList list;
  int valid = 0;
};

struct TCase {
  const char* curve;
  int type;
};

void PrintTo(const TCase& c, std::ostream* out) { *out << c.curve << ", type " << c.type; }

class SynthtoolFiveBestTest : public SynthtoolPathTest, public testing::WithParamInterface<TCase> {};

// The precision points are the nine the list stores with each solution, where the engine placed
// them on the curve. The curve's length is that of the polyline through its control points, a
// little short of the spline's.
TEST_P(SynthtoolFiveBestTest, PassTheirPrecisionPointsOnTheSolvedPath) {
  const TCase c = GetParam();
  Generate(c.curve, c.type);
  const double length = PolylineLength(ReadCurve(kFixtures / c.curve));
  // Generation goes on finding four-bars on either curve.
  if (c.type == 0) {
    EXPECT_GE(list.Count(), 1);
  }
  for (int k = 1; k <= std::min(kBest, list.Count()); ++k) {
    const TSolved solved = Solve(k);
    ASSERT_EQ(solved.Path.size(), 721u) << "rank " << k << " does not run its whole input range";
    const vesk::TPrePointList& points = list.Items(k)->PrecisionPoints;
    ASSERT_EQ(points.Count(), 9);
    for (int i = 1; i <= 9; ++i) {
      const Cx p(points.GetPoint(i)->X, points.GetPoint(i)->Y);
      EXPECT_LE(DistanceFromPolyline(p, solved.Path), length / 4) << "rank " << k << ", precision point " << i;
    }
    EXPECT_GE(PolylineLength(solved.Path), length / 2) << "rank " << k;
  }
}

std::vector<TCase> Cases() {
  std::vector<TCase> cases;
  for (const char* curve : {"looped-curve.txt", "crank-rocker-arc.txt"})
    for (int type : {0, 1, 2, 3, 5, 6, 7, 8}) cases.push_back({curve, type});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryType, SynthtoolFiveBestTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<TCase>& info) {
                           const std::string curve = info.param.curve;
                           return curve.substr(0, curve.find('-')) + "Type" + std::to_string(info.param.type);
                         });

// A curve whose last point repeats its first: four-bars whose cranks turn once round, passing
// every precision point and every control point, and come back to where they began.
TEST_F(SynthtoolPathTest, ClosedCurveGivesFourbarsThatRunTheLoop) {
  Generate("closed-ellipse.txt", 0);
  ASSERT_GE(list.Count(), 1);
  const std::vector<Cx> curve = ReadCurve(kFixtures / "closed-ellipse.txt");
  ASSERT_EQ(curve.front(), curve.back());
  const double length = PolylineLength(curve);
  for (int k = 1; k <= std::min(kBest, list.Count()); ++k) {
    const TSolved solved = Solve(k);
    ASSERT_EQ(solved.Path.size(), 721u);
    EXPECT_NEAR(std::fabs(solved.InputTurn), 2 * std::numbers::pi, 1e-12) << "rank " << k;
    EXPECT_LT(std::abs(solved.Path.back() - solved.Path.front()), 1e-9) << "rank " << k;
    const vesk::TPrePointList& points = list.Items(k)->PrecisionPoints;
    for (int i = 1; i <= points.Count(); ++i) {
      const Cx p(points.GetPoint(i)->X, points.GetPoint(i)->Y);
      EXPECT_LE(DistanceFromPolyline(p, solved.Path), length / 4) << "rank " << k << ", precision point " << i;
    }
    for (const Cx& p : curve) EXPECT_LE(DistanceFromPolyline(p, solved.Path), length / 4) << "rank " << k;
    EXPECT_GE(PolylineLength(solved.Path), length / 2) << "rank " << k;
  }
}

// The bounds a listed solution keeps along the whole curve, measured here on the control polygon
// and the path Quillon solves, independently of the engine's own reckoning.
double SignedArea(const std::vector<Cx>& loop) {
  double twice = 0;
  for (size_t k = 1; k < loop.size(); ++k) twice += std::imag(std::conj(loop[k - 1]) * loop[k]);
  return twice / 2;
}

// Every side crossing of a polyline: the crossing point, the points between (0-based, first to
// last) and the signed area and perimeter of the loop from the crossing round them back to it.
struct TCrossingLoop {
  Cx At;
  size_t First;
  size_t Last;
  double Area;
  double Perimeter;
};

std::vector<TCrossingLoop> CrossingLoops(const std::vector<Cx>& line, bool closed) {
  std::vector<TCrossingLoop> loops;
  for (size_t i = 1; i < line.size(); ++i) {
    for (size_t j = i + 2; j < line.size(); ++j) {
      if (closed && i == 1 && j == line.size() - 1) continue;
      const Cx a = line[i - 1], b = line[i], c = line[j - 1], d = line[j];
      const double den = std::imag(std::conj(b - a) * (d - c));
      if (den == 0) continue;
      const double t = std::imag(std::conj(c - a) * (d - c)) / den;
      const double u = std::imag(std::conj(c - a) * (b - a)) / den;
      if (t < 0 || t > 1 || u < 0 || u > 1) continue;
      std::vector<Cx> loop{a + t * (b - a)};
      for (size_t k = i; k < j; ++k) loop.push_back(line[k]);
      loop.push_back(loop.front());
      loops.push_back({loop.front(), i, j - 1, SignedArea(loop), PolylineLength(loop)});
    }
  }
  return loops;
}

// Per control point, how near the path must pass it: a tenth of the curve's length, or where a
// loop of the curve is smaller, twice the loop's area over its perimeter (a circle's radius).
// The loops are the closed curve itself and every stretch between two crossing sides.
std::vector<double> Tolerances(const std::vector<Cx>& points, bool closed) {
  const double length = PolylineLength(points);
  std::vector<double> tolerance(points.size(), length / 10);
  auto narrow = [&](double area, double perimeter, size_t first, size_t last) {
    const double scale = 2 * std::fabs(area) / perimeter;
    for (size_t k = first; k <= last; ++k) tolerance[k] = std::min(tolerance[k], scale);
  };
  if (closed) narrow(SignedArea(points), length, 0, points.size() - 1);
  for (const TCrossingLoop& loop : CrossingLoops(points, closed))
    narrow(loop.Area, loop.Perimeter, loop.First, loop.Last);
  return tolerance;
}

// Whether the path runs the loops the curve makes between crossing sides: for each of the
// curve's loops, the path's own loop whose crossing lies nearest the curve's, within reach, must
// enclose from half to twice the curve's loop, the same way round.
bool RunsLoops(const std::vector<Cx>& points, bool closed, const std::vector<double>& tolerance,
               const std::vector<Cx>& path) {
  const std::vector<TCrossingLoop> pathLoops = CrossingLoops(path, false);
  const double reach = *std::max_element(tolerance.begin(), tolerance.end());
  for (const TCrossingLoop& loop : CrossingLoops(points, closed)) {
    const TCrossingLoop* nearest = nullptr;
    for (const TCrossingLoop& ran : pathLoops)
      if (!nearest || std::abs(ran.At - loop.At) < std::abs(nearest->At - loop.At)) nearest = &ran;
    if (!nearest || std::abs(nearest->At - loop.At) > reach) return false;
    const double share = nearest->Area / loop.Area;
    if (!(share >= 0.5 && share <= 2)) return false;
  }
  return true;
}

struct TTraceCase {
  const char* curve;
  int type;
  // Prescribed total input rotation in degrees, 0 for none.
  double totalIn;
  // Solutions the search listed before candidates near the curve were refined: refining must
  // not list fewer.
  int atLeast;
};

void PrintTo(const TTraceCase& c, std::ostream* out) { *out << c.curve << ", type " << c.type; }

class SynthtoolTraceTest : public SynthtoolPathTest, public testing::WithParamInterface<TTraceCase> {};

// The three best of a seeded Quick Search, exported as Vesk exports them and solved by Quillon
// over 720 and 250 steps, follow the whole curve: every control point passed within its
// tolerance, no stray farther than a quarter of the curve's length, a path no longer than 1.6 curve lengths
// (2.4 for a Watt 2 on an open curve, which runs out and back), on a closed curve round the loop
// in its direction enclosing at least half its area, and every step solved.
TEST_P(SynthtoolTraceTest, ThreeBestFollowTheWholeCurve) {
  const TTraceCase c = GetParam();
  Generate(c.curve, c.type, c.totalIn);
  const std::vector<Cx> points = ReadCurve(kFixtures / c.curve);
  const bool closed = points.front() == points.back();
  const double length = PolylineLength(points);
  const std::vector<double> tolerance = Tolerances(points, closed);
  const bool outAndBack = c.type == vesk::kWatt2Type && !closed;
  // Four-bars are found on every curve whose input turns no more than once.
  if (c.type == vesk::kFourbarType && c.totalIn <= 360) {
    EXPECT_GE(list.Count(), 1);
  }
  // The largest control-point miss, in curve lengths and in shares of its tolerance.
  double worst = 0, worstShare = 0;
  int kept = 0;
  // Solved at two step counts: what the linkage runs must not depend on how finely it is stepped.
  for (int k = 1; k <= std::min(3, list.Count()); ++k) {
    for (int steps : {720, 250}) {
      SCOPED_TRACE("rank " + std::to_string(k) + " at " + std::to_string(steps) + " steps");
      const TSolved solved = Solve(k, steps);
      EXPECT_EQ(solved.Path.size(), size_t(steps + 1));
      EXPECT_EQ(solved.Jammed, 0);
      if (solved.Path.size() < 2) continue;
      bool inBounds = solved.Path.size() == size_t(steps + 1) && solved.Jammed == 0;
      for (size_t i = 0; i < points.size(); ++i) {
        const double miss = DistanceFromPolyline(points[i], solved.Path);
        worst = std::max(worst, miss / length);
        worstShare = std::max(worstShare, miss / tolerance[i]);
        inBounds = inBounds && miss <= tolerance[i];
        EXPECT_LE(miss, tolerance[i]) << "control point " << i + 1;
      }
      double stray = 0;
      for (const Cx& p : solved.Path) stray = std::max(stray, DistanceFromPolyline(p, points));
      inBounds = inBounds && stray <= length / 4;
      EXPECT_LE(stray, length / 4);
      const double pathLength = PolylineLength(solved.Path);
      const double cap = (outAndBack ? 2.4 : 1.6) * length;
      inBounds = inBounds && pathLength <= cap;
      EXPECT_LE(pathLength, cap);
      if (closed) {
        const double area = SignedArea(points);
        const double ran = SignedArea(solved.Path);
        inBounds = inBounds && ran / area >= 0.5;
        EXPECT_GE(ran / area, 0.5);
      }
      // A loop the curve makes is run round: the path crosses itself there and encloses it.
      // Run out and back, the way out is measured: the way back retraces it.
      const std::vector<Cx> way(solved.Path.begin(),
                                outAndBack ? solved.Path.begin() + std::ptrdiff_t(solved.Path.size() / 2 + 1)
                                           : solved.Path.end());
      const bool runsLoops = RunsLoops(points, closed, tolerance, way);
      inBounds = inBounds && runsLoops;
      EXPECT_TRUE(runsLoops);
      // Counted once per rank, at the finer step count.
      if (steps == 720) kept += inBounds ? 1 : 0;
    }
  }
  EXPECT_GE(list.Count(), c.atLeast);
  std::cout << "TRACE " << c.curve << " type " << c.type << " valid " << valid << " listed " << list.Count()
            << " bounded " << kept << " worst " << worst << " of tolerance " << worstShare << std::endl;
}

// A Quick Search finds four-bars on each looped or closed curve at every seed, and the best of
// each, solved by Quillon, passes every control point within its tolerance without jamming.
class SynthtoolFourbarSeedTest : public SynthtoolPathTest, public testing::WithParamInterface<const char*> {};

TEST_P(SynthtoolFourbarSeedTest, QuickSearchListsFourbarsAtEverySeed) {
  const std::vector<Cx> points = ReadCurve(kFixtures / GetParam());
  const std::vector<double> tolerance = Tolerances(points, points.front() == points.back());
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Generate(GetParam(), vesk::kFourbarType, 0, seed);
    ASSERT_GE(list.Count(), 1);
    const TSolved solved = Solve(1);
    EXPECT_EQ(solved.Path.size(), size_t(721));
    EXPECT_EQ(solved.Jammed, 0);
    for (size_t i = 0; i < points.size(); ++i)
      EXPECT_LE(DistanceFromPolyline(points[i], solved.Path), tolerance[i]) << "control point " << i + 1;
    EXPECT_TRUE(RunsLoops(points, points.front() == points.back(), tolerance, solved.Path));
  }
}

INSTANTIATE_TEST_SUITE_P(LoopedAndClosed, SynthtoolFourbarSeedTest,
                         testing::Values("trace-crossing.txt", "looped-curve.txt", "trace-kidney.txt",
                                         "trace-d-shape.txt", "trace-bean.txt", "trace-ellipse.txt"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name;
                           for (const char* ch = info.param; *ch && *ch != '.'; ++ch)
                             if (*ch != '-') name += *ch;
                           return name;
                         });

// An open curve that bends round two lobes without crossing itself: clockwise round points 1 to
// 7, then counter-clockwise round points 8 to 14. A path that passes every point within a tenth of
// the curve's length can still cut a lobe short or run it the wrong way round (a wide circle
// does). Whatever a seeded Quick Search lists runs each lobe its way: the stretch of the solved
// path from the lobe's first point to its last, closed by its chord, encloses from half to twice
// the lobe, the same way round. Measured on the control polygon, which cuts the lobe's corners:
// the smooth lobe holds up to a tenth more, so a path may enclose a little more than twice it.
class SynthtoolLobeTest : public SynthtoolPathTest, public testing::WithParamInterface<uint32_t> {};

TEST_P(SynthtoolLobeTest, ListedFourbarsRunEachLobeTheCurvesWay) {
  const char* file = "trace-two-lobes.txt";
  const std::vector<Cx> points = ReadCurve(kFixtures / file);
  ASSERT_EQ(points.size(), 14u);
  Generate(file, vesk::kFourbarType, 0, GetParam());
  std::cout << "LOBES seed " << GetParam() << " listed " << list.Count() << std::endl;
  for (int k = 1; k <= std::min(3, list.Count()); ++k) {
    for (int steps : {720, 250}) {
      SCOPED_TRACE("rank " + std::to_string(k) + " at " + std::to_string(steps) + " steps");
      const TSolved solved = Solve(k, steps);
      ASSERT_EQ(solved.Path.size(), size_t(steps + 1));
      // The control points matched to the path's points in order, the sum of distances least.
      const size_t n = solved.Path.size();
      std::vector<std::vector<double>> cost(points.size(), std::vector<double>(n));
      std::vector<std::vector<size_t>> from(points.size(), std::vector<size_t>(n));
      for (size_t i = 0; i < n; ++i) cost[0][i] = std::abs(points[0] - solved.Path[i]);
      for (size_t c = 1; c < points.size(); ++c) {
        size_t best = 0;
        for (size_t i = 0; i < n; ++i) {
          if (cost[c - 1][i] < cost[c - 1][best]) best = i;
          cost[c][i] = cost[c - 1][best] + std::abs(points[c] - solved.Path[i]);
          from[c][i] = best;
        }
      }
      std::vector<size_t> at(points.size());
      at.back() = size_t(std::min_element(cost.back().begin(), cost.back().end()) - cost.back().begin());
      for (size_t c = points.size() - 1; c > 0; --c) at[c - 1] = from[c][at[c]];
      for (const auto& [first, last] : {std::pair<size_t, size_t>{0, 6}, {7, 13}}) {
        std::vector<Cx> lobe(points.begin() + std::ptrdiff_t(first),
                             points.begin() + std::ptrdiff_t(last) + 1);
        lobe.push_back(lobe.front());
        std::vector<Cx> ran(solved.Path.begin() + std::ptrdiff_t(at[first]),
                            solved.Path.begin() + std::ptrdiff_t(at[last]) + 1);
        ran.push_back(ran.front());
        const double share = SignedArea(ran) / SignedArea(lobe);
        EXPECT_GE(share, 0.5) << "lobe " << first + 1 << " to " << last + 1;
        EXPECT_LE(share, 2.2) << "lobe " << first + 1 << " to " << last + 1;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SynthtoolLobeTest, testing::Range(uint32_t(1), uint32_t(9)));

std::vector<TTraceCase> TraceCases() {
  std::vector<TTraceCase> cases;
  // The triangle, the S-curve, the stadium, the hook and the looped curve of the tests above
  // were left out while the bounds and the engine's checks were worked out. A total input
  // rotation above a turn on the open arc lists nothing.
  struct TCurve {
    const char* file;
    double totalIn;
    // By chain type, in the order of types below.
    std::array<int, 8> atLeast;
  };
  const TCurve curves[] = {{"trace-ellipse.txt", 0, {5, 0, 0, 2, 0, 4, 31, 0}},
                           {"trace-d-shape.txt", 0, {5, 0, 1, 1, 1, 4, 25, 0}},
                           {"trace-kidney.txt", 0, {7, 0, 1, 0, 0, 3, 11, 2}},
                           {"trace-crossing.txt", 0, {4, 0, 4, 2, 4, 4, 5, 0}},
                           {"trace-bean.txt", 0, {5, 0, 0, 0, 0, 2, 28, 0}},
                           {"trace-arc.txt", 1000, {0, 0, 0, 0, 0, 0, 0, 0}},
                           {"trace-small-ellipse.txt", 0, {6, 0, 0, 1, 0, 2, 30, 1}},
                           {"trace-triangle.txt", 0, {6, 0, 0, 1, 0, 4, 24, 0}},
                           {"trace-s-curve.txt", 0, {31, 0, 0, 1, 4, 31, 26, 5}},
                           {"trace-stadium.txt", 0, {12, 0, 1, 1, 0, 5, 37, 1}},
                           {"trace-hook.txt", 0, {50, 5, 50, 16, 47, 50, 50, 6}},
                           {"looped-curve.txt", 0, {5, 0, 2, 0, 0, 3, 7, 0}}};
  const int types[] = {0, 1, 2, 3, 5, 6, 7, 8};
  for (const TCurve& curve : curves)
    for (size_t k = 0; k < std::size(types); ++k)
      cases.push_back({curve.file, types[k], curve.totalIn, curve.atLeast[k]});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryType, SynthtoolTraceTest, testing::ValuesIn(TraceCases()),
                         [](const testing::TestParamInfo<TTraceCase>& info) {
                           std::string curve = info.param.curve;
                           curve = curve.substr(0, curve.find('.'));
                           std::string name;
                           for (const char ch : curve)
                             if (ch != '-') name += ch;
                           return name + "Type" + std::to_string(info.param.type);
                         });

}  // namespace
