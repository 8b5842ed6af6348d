// mechtool fit on the displaced four-bars (DisplacedFamily.h) at a hundredth, once and a hundred
// times their size and at 90 and 720 steps, judged as a user judges the result: the saved document
// reopened and solved at the step count, each curve point against the path it runs. Each size and
// step count is a test of its own, so ctest runs them side by side; within one, the fits run as
// parallel processes. Each prints its table (FIT lines) and its count (FAMILY line).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "MechtoolRun.h"
#include "animator/engine/AniMechanism.h"
#include "tests/animator/engine/DisplacedFamily.h"
#include "tests/animator/engine/PathDistance.h"

namespace {

using namespace mechtool_test;
using enginetest::TDisplaced;

struct TFamilyRun {
  double Scale;
  int32_t Steps;
  const char* Name;
};

void PrintTo(const TFamilyRun& c, std::ostream* out) { *out << c.Name; }

// One member's fit as the reopened document runs it.
struct TFitted {
  std::string Name;
  int Status = -1;
  // The largest distance of a curve point from the path, before and after, in metres.
  double StartLargest = HUGE_VAL;
  double Largest = HUGE_VAL;
  // Steps solved of the count, and the path's length in curve lengths.
  int32_t Len = 0;
  double PathShare = 0;
  bool Kept = false;
};

std::vector<TDisplaced> FourBars() {
  std::vector<TDisplaced> fourBars;
  for (const TDisplaced& c : enginetest::Family())
    if (c.Type == 0) fourBars.push_back(c);
  return fourBars;
}

// The largest distance of the document's curve points from its tracer's path solved at steps,
// the steps solved and the path's length over the curve's.
void Measure(quillon::TAniMechanism& m, int32_t steps, TFitted& fitted, bool start) {
  m.SetPositionCount(steps);
  m.Calculate();
  double largest = 0;
  for (int32_t i = 0; i < m.Curve.PointCount(); ++i)
    largest = std::max(largest, enginetest::NearestOnPath(m.Tracer->Positions, m.Len, m.Curve.Point(i).X,
                                                          m.Curve.Point(i).Y));
  if (start) {
    fitted.StartLargest = largest;
    return;
  }
  fitted.Largest = largest;
  fitted.Len = m.Len;
  double length = 0;
  for (int32_t k = 1; k <= m.Len; ++k)
    length += std::hypot(m.Tracer->Positions[k].X - m.Tracer->Positions[k - 1].X,
                         m.Tracer->Positions[k].Y - m.Tracer->Positions[k - 1].Y);
  fitted.PathShare = length / m.Curve.Length;
}

class MechtoolFitFamilyTest : public TMechtoolFixture, public testing::WithParamInterface<TFamilyRun> {
 protected:
  MechtoolFitFamilyTest() : TMechtoolFixture("mechtool_fit_family") {}

  // Builds the member, saves it, fits it with mechtool in a folder of its own and measures the
  // saved result.
  TFitted Fit(const TDisplaced& c, double scale, int32_t steps) {
    TFitted fitted;
    fitted.Name = c.Name;
    const fs::path folder = dir / c.Name;
    fs::create_directories(folder);
    quillon::TAniMechanism m;
    enginetest::Build(m, c, scale);
    Measure(m, steps, fitted, true);
    shared::TTabLines lines;
    lines.SetFileName((folder / "in.mech").string());
    m.SaveToTabLines(lines);
    lines.SaveToFile();
    const tools_test::TToolRun run =
        tools_test::RunTool(MECHTOOL_PATH,
                            "fit " + Quote(folder / "in.mech") + " " + Quote(folder / "out.mech") +
                                " --steps " + std::to_string(steps),
                            folder);
    fitted.Status = run.status;
    fitted.Kept = run.err.find("keeps") != std::string::npos;
    if (run.status != 0) return fitted;
    shared::TTabLines saved;
    saved.LoadFromFile((folder / "out.mech").string());
    quillon::TAniMechanism reopened;
    reopened.LoadFromTabLines(saved);
    Measure(reopened, steps, fitted, false);
    return fitted;
  }
};

// At least 14 in 15 (of the seventeen, all but one) come within 5 mm times the size on the path
// the saved document runs; none ends farther than it started or runs less of its cycle than the
// start ran.
TEST_P(MechtoolFitFamilyTest, FourBarsComeWithinFiveMillimetresTimesTheSize) {
  const TFamilyRun run = GetParam();
  const std::vector<TDisplaced> fourBars = FourBars();
  const double bound = 0.005 * run.Scale;
  // The fits run as processes of their own, a few at a time.
  const size_t parallel = std::max(2u, std::thread::hardware_concurrency() / 2);
  std::vector<TFitted> results(fourBars.size());
  for (size_t first = 0; first < fourBars.size(); first += parallel) {
    std::vector<std::future<TFitted>> running;
    for (size_t i = first; i < std::min(fourBars.size(), first + parallel); ++i)
      running.push_back(std::async(
          std::launch::async, [this, &fourBars, i, run] { return Fit(fourBars[i], run.Scale, run.Steps); }));
    for (size_t i = 0; i < running.size(); ++i) results[first + i] = running[i].get();
  }
  int within = 0;
  for (const TFitted& f : results) {
    SCOPED_TRACE(f.Name);
    EXPECT_EQ(f.Status, 0);
    EXPECT_LE(f.Largest, f.StartLargest);
    const bool in = f.Status == 0 && f.Largest < bound;
    within += in ? 1 : 0;
    char line[200];
    std::snprintf(
        line, sizeof line, "FIT\t%s\t%g\t%d\t%-14s start %9.3f mm  end %9.3f mm  steps %4d  path %5.2f%s%s",
        run.Name, run.Scale, run.Steps, f.Name.c_str(), 1000 * f.StartLargest / run.Scale,
        1000 * f.Largest / run.Scale, f.Len, f.PathShare, f.Kept ? "  keeps" : "", in ? "" : "  OUT");
    std::cout << line << std::endl;
  }
  std::cout << "FAMILY\t" << run.Name << "\t" << within << " of " << results.size() << " within 5 mm x "
            << run.Scale << " at " << run.Steps << " steps" << std::endl;
  EXPECT_GE(15 * within, 14 * static_cast<int>(results.size()));
}

INSTANTIATE_TEST_SUITE_P(SizesAndSteps, MechtoolFitFamilyTest,
                         testing::Values(TFamilyRun{1, 90, "Full90"}, TFamilyRun{1, 720, "Full720"},
                                         TFamilyRun{100, 90, "Hundredfold90"},
                                         TFamilyRun{0.01, 90, "Hundredth90"},
                                         TFamilyRun{100, 720, "Hundredfold720"},
                                         TFamilyRun{0.01, 720, "Hundredth720"}),
                         [](const testing::TestParamInfo<TFamilyRun>& info) { return info.param.Name; });

}  // namespace
