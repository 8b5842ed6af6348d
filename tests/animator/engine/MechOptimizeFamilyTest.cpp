// The curve fit on linkages whose exact answer is known (DisplacedFamily.h), run in process. Each
// case is its own test, so ctest runs them side by side; mechtool's family test counts how many
// the saved fits bring back at several sizes and step counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "animator/engine/AniMechanism.h"
#include "animator/engine/MechOptimize.h"
#include "tests/animator/engine/DisplacedFamily.h"
#include "tests/animator/engine/PathDistance.h"

namespace quillon {
namespace {

using enginetest::Build;
using enginetest::Family;
using enginetest::TDisplaced;

const TDisplaced& Member(const char* name) {
  return *std::find_if(Family().begin(), Family().end(),
                       [name](const TDisplaced& d) { return std::string(d.Name) == name; });
}

class DisplacedLinkageTest : public ::testing::TestWithParam<TDisplaced> {};

// The integral fit run to its end: every case ends no farther from the curve than it started by
// the largest and by the mean point distance, runs at 720 steps the share of its cycle it runs at
// 90, and those marked come within 5 mm.
TEST_P(DisplacedLinkageTest, IntegralFitComesBackToTheCurve) {
  const TDisplaced& c = GetParam();
  TAniMechanism m;
  Build(m, c);
  const enginetest::TPathDistance start = enginetest::MeasureAt720(m);
  ASSERT_GT(start.Largest, 0.005) << "a member of the family starts more than 5 mm away";
  TMechOptimize opt;
  opt.Start(m);
  const double first = opt.Best;
  while (!opt.Iterate()) {
  }
  opt.Accept();
  m.Calculate();
  const int32_t len = m.Len;
  const enginetest::TPathDistance end = enginetest::MeasureAt720(m);
  EXPECT_LT(opt.Best, first);
  EXPECT_LE(end.Largest, start.Largest);
  EXPECT_LE(end.Mean, start.Mean);
  EXPECT_NEAR(end.Len / 720.0, len / 90.0, 1 / 90.0) << "steps " << end.Len << " of 720, " << len << " of 90";
  if (c.Within5mm) {
    EXPECT_LT(end.Largest, 0.005) << "from " << start.Largest;
  }
}

// The maximum-deviation fit lowers its own measure and never hands back a design farther from the
// curve either.
TEST_P(DisplacedLinkageTest, MaximumDeviationFitComesNoFarther) {
  const TDisplaced& c = GetParam();
  TAniMechanism m;
  Build(m, c);
  const enginetest::TPathDistance start = enginetest::MeasureAt720(m);
  TMechOptimize opt;
  opt.Mode = kFitMaxDeviation;
  opt.MaxIterations = 1500;
  opt.Start(m);
  const double first = opt.Best;
  while (!opt.Iterate()) {
  }
  opt.Accept();
  m.Calculate();
  const enginetest::TPathDistance end = enginetest::MeasureAt720(m);
  EXPECT_LT(opt.Best, first);
  EXPECT_EQ(opt.Best, m.MaxDeviation);
  EXPECT_LE(end.Largest, start.Largest);
  EXPECT_LE(end.Mean, start.Mean);
  EXPECT_NEAR(end.Len / 720.0, m.Len / 90.0, 1 / 90.0);
}

// The same fits with the linkage and its curve 100 times as large and a hundredth the size: the
// fit keeps no length of its own, so each ends as close for its size.
TEST(MechOptimizeFamilyTest, FitsTheSameAtAHundredTimesAndAHundredthTheSize) {
  for (const char* name : {"FourBarE", "FourBarAFar", "SliderE"}) {
    const TDisplaced& c = Member(name);
    for (const double scale : {100.0, 0.01}) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(scale));
      TAniMechanism m;
      Build(m, c, scale);
      const enginetest::TPathDistance start = enginetest::MeasureAt720(m);
      TMechOptimize opt;
      opt.Start(m);
      ASSERT_FALSE(opt.Refused);
      while (!opt.Iterate()) {
      }
      opt.Accept();
      const enginetest::TPathDistance end = enginetest::MeasureAt720(m);
      EXPECT_LE(end.Largest, start.Largest);
      EXPECT_LT(end.Largest, 0.005 * scale) << "from " << start.Largest;
    }
  }
}

// The fit keeps no length of its own: its first passes, least-squares step included, move a
// linkage a hundred times as large, or a hundredth the size, to the same design for its size.
TEST(MechOptimizeFamilyTest, FirstPassesMoveAsFarForTheSize) {
  for (const char* name : {"FourBarBD", "FourBarDFar"}) {
    std::vector<std::vector<double>> designs;
    for (const double scale : {1.0, 0.01, 100.0}) {
      TAniMechanism m;
      Build(m, Member(name), scale);
      TMechOptimize opt;
      opt.Start(m);
      for (int32_t pass = 0; pass < 3; ++pass) opt.Iterate();
      std::vector<double> design;
      for (const auto& joint : m.Joints) {
        design.push_back(joint->Positions[0].X / scale);
        design.push_back(joint->Positions[0].Y / scale);
      }
      designs.push_back(design);
    }
    for (size_t s = 1; s < designs.size(); ++s)
      for (size_t i = 0; i < designs[0].size(); ++i)
        EXPECT_NEAR(designs[s][i], designs[0][i], 1e-7) << name << " size " << s << " coordinate " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Family, DisplacedLinkageTest, ::testing::ValuesIn(Family()),
                         [](const ::testing::TestParamInfo<TDisplaced>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace quillon
