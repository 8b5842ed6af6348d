// Motion laws and input functions: the laws against their closed forms, chaining, the per-step
// table, the step count and time step, refused and unusable sections, file records and reports.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "animator/engine/InputFunction.h"
#include "shared/Convert.h"
#include "shared/RealText.h"
#include "shared/TabLine.h"

namespace {

using quillon::TFunctionSection;
using quillon::TInputFunction;

// Displacements are in radians: the default function reaches 2π at its last step, and the report
// test shows −π/2 as −90.000 degrees.
constexpr double kPi = std::numbers::pi;
// Absolute tolerance for values that follow from the closed forms; a few checks below use looser
// bounds (1e-9, 1e-6) just past a boundary or at a 3-4-5 end.
constexpr double kTol = 1e-12;

using LogCapture = enginetest::TLogCapture;

// One row of kLawCases: a law number, a local time, and the position, velocity and acceleration
// the section must return there.
struct LawCase {
  int law;
  double t;
  double position, velocity, acceleration;
};

// T = 2 s, S = 3 throughout; expected values by hand from the normalised forms with u = t/T:
// law 2 S(10u³ − 15u⁴ + 6u⁵), (S/T)·30u²(1−u)², (S/T²)·60u(1−u)(1−2u);
// law 3 S(u − sin(2πu)/2π), (S/T)(1 − cos 2πu), (2πS/T²) sin 2πu.
const LawCase kLawCases[] = {
    {0, 0.5, 0.75, 1.5, 0.0},
    {0, 2.0, 3.0, 1.5, 0.0},
    {1, 0.5, 0.1875, 0.75, 1.5},
    {1, 2.0, 3.0, 3.0, 1.5},  // no deceleration: ends at 2S/T
    {2, 0.5, 0.310546875, 1.58203125, 4.21875},
    {2, 1.0, 1.5, 2.8125, 0.0},
    {2, 2.0, 3.0, 0.0, 0.0},
    {3, 0.5, 3.0 * (0.25 - 1.0 / (2.0 * kPi)), 1.5, 1.5 * kPi},
    {3, 1.0, 1.5, 3.0, 0.0},
    {3, 2.0, 3.0, 0.0, 0.0},
    {7, 0.5, 3.0 * (0.25 - 1.0 / (2.0 * kPi)), 1.5, 1.5 * kPi},  // unknown laws run as law 3
    {-1, 1.5, 3.0 * (0.75 + 1.0 / (2.0 * kPi)), 1.5, -1.5 * kPi},
};

// Each row is checked twice: first on a lone section at local time, then through a function that
// holds only that section, where global time is local time because the section starts at 0.
TEST(FunctionSectionTest, LawsMatchClosedForms) {
  for (const LawCase& c : kLawCases) {
    SCOPED_TRACE("law " + std::to_string(c.law) + " t " + std::to_string(c.t));
    // Constructor order is law, duration, displacement.
    const TFunctionSection section(c.law, 2.0, 3.0);
    EXPECT_NEAR(section.Position(c.t), c.position, kTol);
    EXPECT_NEAR(section.Velocity(c.t), c.velocity, kTol);
    EXPECT_NEAR(section.Acceleration(c.t), c.acceleration, kTol);
    // A one-section function evaluates the same law at global time.
    TInputFunction function;
    // Clear drops the default section, so the added one is the only section and starts at time 0.
    function.Clear();
    // ASSERT returns from the whole test, not just this row, if the section is refused.
    ASSERT_TRUE(function.AddSection(c.law, 2.0, 3.0));
    EXPECT_NEAR(function.Position(c.t), c.position, kTol);
    EXPECT_NEAR(function.Velocity(c.t), c.velocity, kTol);
    EXPECT_NEAR(function.Acceleration(c.t), c.acceleration, kTol);
  }
}

// A default section is law 0 with unit duration, displacement and rate; Rate and Accel are derived
// from law, T and S when SetValues is called.
TEST(FunctionSectionTest, DerivedValuesNamesAndCopies) {
  const TFunctionSection fresh;
  EXPECT_EQ(fresh.Law(), 0);
  EXPECT_EQ(fresh.Duration(), 1.0);
  EXPECT_EQ(fresh.Displacement(), 1.0);
  EXPECT_EQ(fresh.Rate(), 1.0);
  EXPECT_EQ(fresh.LawName(), "Constant Velocity");

  TFunctionSection section;
  section.SetValues(1, 2.0, 3.0);
  // For law 1, Rate is the end speed 2S/T = 2·3/2 = 3 and Accel the constant 2S/T² = 6/4 = 1.5.
  EXPECT_DOUBLE_EQ(section.Rate(), 3.0);
  EXPECT_DOUBLE_EQ(section.Accel(), 1.5);
  EXPECT_EQ(section.LawName(), "Constant Acceleration");
  section.SetValues(2, 2.0, 3.0);
  // Law 2 stores its polynomial in time: c3 = 10S/T³ = 30/8, c4 = −15S/T⁴ = −45/16, c5 = 6S/T⁵ =
  // 18/32, and c0 and c2 are zero.
  EXPECT_EQ(section.Coeff()[0], 0.0);
  EXPECT_EQ(section.Coeff()[2], 0.0);
  EXPECT_DOUBLE_EQ(section.Coeff()[3], 30.0 / 8.0);
  EXPECT_DOUBLE_EQ(section.Coeff()[4], -45.0 / 16.0);
  EXPECT_DOUBLE_EQ(section.Coeff()[5], 18.0 / 32.0);
  EXPECT_EQ(section.LawName(), "3-4-5 polynomial");
  // Law 3 peaks at 2S/T = 3, and Accel is its amplitude 2πS/T² = 6π/4 = 1.5π.
  section.SetValues(3, 2.0, 3.0);
  EXPECT_DOUBLE_EQ(section.Rate(), 3.0);
  EXPECT_DOUBLE_EQ(section.Accel(), 1.5 * kPi);
  EXPECT_EQ(section.LawName(), "Sinusoidal");
  // An unknown law gets an empty name but the sinusoid's Accel, matching kLawCases where law 7
  // runs as law 3.
  section.SetValues(9, 2.0, 3.0);
  EXPECT_EQ(section.LawName(), "");
  EXPECT_DOUBLE_EQ(section.Accel(), 1.5 * kPi);

  // CopyFrom and Clone must both carry the unknown law 9 and its derived Accel, not reset to a
  // known law.
  TFunctionSection copy;
  copy.CopyFrom(section);
  auto clone = section.Clone();
  for (const TFunctionSection* s : {&copy, clone.get()}) {
    EXPECT_EQ(s->Law(), 9);
    EXPECT_EQ(s->Duration(), 2.0);
    EXPECT_EQ(s->Displacement(), 3.0);
    EXPECT_DOUBLE_EQ(s->Accel(), 1.5 * kPi);
  }
}

// The default function holds one section that turns 2π in 1 s over 90 steps, so the table has 91
// entries, step 45 is π and each step adds 2π/90.
TEST(InputFunctionTest, NewFunctionTurnsOnceInOneSecond) {
  const TInputFunction function;
  EXPECT_EQ(function.Count(), 1);
  EXPECT_EQ(function.Steps(), 90);
  EXPECT_EQ(function.Table().size(), 91u);
  EXPECT_DOUBLE_EQ(function.TotalTime(), 1.0);
  EXPECT_DOUBLE_EQ(function.TimeStep(), 1.0 / 90.0);
  EXPECT_FALSE(function.Changed);
  EXPECT_EQ(function.Letter, "");
  EXPECT_EQ(function.UnitCategory, 8);
  EXPECT_EQ(function.JointIndex, -1);
  EXPECT_NEAR(function.ValueOfStep(45), kPi, kTol);
  EXPECT_NEAR(function.ValueOfStep(90), 2.0 * kPi, kTol);
  EXPECT_NEAR(function.StepIncrement(1), 2.0 * kPi / 90.0, kTol);
  EXPECT_TRUE(function.IsPeriodic());
  // A step count of zero or below falls back to 90; a positive count is kept.
  EXPECT_EQ(TInputFunction(0).Steps(), 90);
  EXPECT_EQ(TInputFunction(-4).Steps(), 90);
  EXPECT_EQ(TInputFunction(36).Steps(), 36);

  // SectionName puts "Input " before the letter, the same name seen in file records and warnings.
  TInputFunction named;
  named.Letter = "A";
  EXPECT_EQ(named.SectionName(), "Input A");
}

// A 1 s constant-velocity section over π followed by a 1 s 3-4-5 section over π, so section 1 ends
// at 2 s and 2π and the 90 steps span 2 s.
TEST(InputFunctionTest, ChainedSectionsMeetAtTheBoundary) {
  TInputFunction function;
  function.Clear();
  function.AddSection(0, 1.0, kPi);
  function.AddSection(2, 1.0, kPi);
  EXPECT_TRUE(function.Changed);
  EXPECT_DOUBLE_EQ(function.EndTime(1), 2.0);
  EXPECT_DOUBLE_EQ(function.EndDisp(1), 2.0 * kPi);
  EXPECT_DOUBLE_EQ(function.TotalTime(), 2.0);
  EXPECT_DOUBLE_EQ(function.TimeStep(), 2.0 / 90.0);
  EXPECT_NEAR(function.Position(1.5), kPi * 1.5, kTol);
  // t = 1 is the end of the first section: its constant velocity, not the polynomial's 0.
  EXPECT_NEAR(function.Position(1.0), kPi, kTol);
  EXPECT_NEAR(function.Velocity(1.0), kPi, kTol);
  EXPECT_NEAR(function.Acceleration(1.0), 0.0, kTol);
  // The 3-4-5 section starts with zero acceleration, so a read 1e-9 s past the boundary stays near
  // 0.
  EXPECT_NEAR(function.Acceleration(1.0 + 1e-9), 0.0, 1e-6);
  // 3-4-5 ends at rest.
  EXPECT_NEAR(function.Velocity(2.0), 0.0, kTol);
  EXPECT_NEAR(function.Acceleration(2.0), 0.0, 1e-9);
  // Every table entry j equals Position at j·(2 s / 90), which ties the table to the law.
  for (int j = 0; j <= 90; ++j) EXPECT_NEAR(function.ValueOfStep(j), function.Position(j * 2.0 / 90.0), kTol);
  EXPECT_NEAR(function.ValueOfStep(90), 2.0 * kPi, kTol);
  // One full turn, but it starts at speed π and ends at rest.
  EXPECT_FALSE(function.IsPeriodic());
}

// With a full turn in both halves of this test, only the start and end speeds decide periodicity.
TEST(InputFunctionTest, ConstantAccelerationChainIsPeriodicOnlyWhenSpeedsMatch) {
  TInputFunction function;
  function.Clear();
  function.AddSection(1, 1.0, kPi);  // ends at 2π/s
  function.AddSection(0, 1.0, kPi);  // goes on at π/s
  EXPECT_FALSE(function.IsPeriodic());
  function.Clear();
  function.AddSection(0, 0.5, kPi);  // 2π/s
  function.AddSection(3, 0.5, 0.0);  // a dwell that starts and ends at rest
  function.AddSection(1, 0.5, kPi);  // ends at 4π/s
  // The end speed is 2S/T of the last section: 2π/0.5 = 4π, against a start speed of π/0.5 = 2π.
  EXPECT_NEAR(function.VelocityOfStep(90), 4.0 * kPi, 1e-9);
  EXPECT_NEAR(function.ValueOfStep(90), 2.0 * kPi, kTol);
  EXPECT_FALSE(function.IsPeriodic());
  // Deleting index 2 removes the 0.5 s constant-acceleration section; the 1 s one added next ends
  // at 2π/1 = 2π/s.
  function.DeleteSection(2);
  function.AddSection(1, 1.0, kPi);  // ends at 2π/s, the starting speed
  EXPECT_NEAR(function.ValueOfStep(90), 2.0 * kPi, kTol);
  EXPECT_TRUE(function.IsPeriodic());
}

// One full turn either way round closes the cycle; anything short of it or beyond does not.
TEST(InputFunctionTest, OneFullTurnEitherWayIsPeriodic) {
  struct TCase {
    const char* what;
    double displacement;
    bool periodic;
  };
  // Each case is one 1 s constant-velocity section, so start and end speeds agree and only the
  // displacement is varied.
  const TCase cases[] = {
      {"counter-clockwise turn", 2 * kPi, true},
      {"clockwise turn", -2 * kPi, true},
      {"half a turn", kPi, false},
      {"half a turn clockwise", -kPi, false},
      {"two turns clockwise", -4 * kPi, false},
      {"no turn", 0.0, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TInputFunction function;
    function.Clear();
    function.AddSection(0, 1.0, c.displacement);
    EXPECT_NEAR(function.ValueOfStep(90), c.displacement, kTol);
    EXPECT_EQ(function.IsPeriodic(), c.periodic);
  }
  // Clockwise with a 3-4-5 start and a constant-speed end: a full turn, but at rest only at the
  // start.
  TInputFunction function;
  // The 3-4-5 start is at rest, while the constant-velocity end runs at −π/0.5 = −2π/s, so the
  // speeds differ.
  function.Clear();
  function.AddSection(2, 0.5, -kPi);
  function.AddSection(0, 0.5, -kPi);
  EXPECT_NEAR(function.ValueOfStep(90), -2 * kPi, kTol);
  EXPECT_FALSE(function.IsPeriodic());
}

// ClampTime maps negative times and NaN to 0 and times past the end to the total of 2 s; Position
// and TimeOfStep follow the same limits.
TEST(InputFunctionTest, TimesAndStepsOutsideTheCycle) {
  TInputFunction function;
  function.Clear();
  function.AddSection(3, 2.0, 3.0);
  EXPECT_EQ(function.ClampTime(-1.0), 0.0);
  EXPECT_EQ(function.ClampTime(std::numeric_limits<double>::quiet_NaN()), 0.0);
  EXPECT_EQ(function.ClampTime(5.0), 2.0);
  EXPECT_EQ(function.Position(-1.0), function.Position(0.0));
  EXPECT_DOUBLE_EQ(function.Position(5.0), 3.0);
  EXPECT_EQ(function.TimeOfStep(-3), 0.0);
  // Step 45 of 90 over 2 s is 45·2/90 = 1 s.
  EXPECT_DOUBLE_EQ(function.TimeOfStep(45), 1.0);
  const double last = function.Table()[90];
  // A step outside 0..90 on either side reads the last entry, so step −1 also gives the end value.
  EXPECT_EQ(function.ValueOfStep(-1), last);
  EXPECT_EQ(function.ValueOfStep(91), last);
  // StepIncrement(i) is the change from step i−1 to i; step 0 has nothing before it and step 91 is
  // past the table, so both give 0, and the sum over 0..91 telescopes to S = 3.
  EXPECT_EQ(function.StepIncrement(0), 0.0);
  EXPECT_EQ(function.StepIncrement(91), 0.0);
  double sum = 0.0;
  for (int i = 0; i <= 91; ++i) sum += function.StepIncrement(i);
  EXPECT_NEAR(sum, 3.0, kTol);
}

// SetTimeStep turns the request into a whole step count over the total time and then uses
// total/count as the step: 2 / 0.3 = 6.67 rounds to 7, giving 2/7 s.
TEST(InputFunctionTest, TimeStepRoundsHalvesToEvenAndKeepsOneStep) {
  TInputFunction function;
  function.Clear();
  function.AddSection(0, 2.0, 1.0);
  function.SetTimeStep(0.3);
  EXPECT_EQ(function.Steps(), 7);
  EXPECT_DOUBLE_EQ(function.TimeStep(), 2.0 / 7.0);
  EXPECT_EQ(function.Table().size(), 8u);
  EXPECT_NEAR(function.ValueOfStep(7), 1.0, kTol);

  struct Case {
    double total, dt;
    int steps;
  };
  const Case cases[] = {
      {5.0, 2.0, 2},  // 2.5 → 2
      {7.0, 2.0, 4},  // 3.5 → 4
      {2.0, 5.0, 1},  // 0.4 would round to no steps at all
      {2.0, 1e300, 1}, {2.0, 1e-300, TInputFunction::kMaxSteps},
  };
  // The 1e300 request rounds to 0 steps and is lifted to 1; the 1e-300 request is capped at
  // kMaxSteps.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.total) + " / " + std::to_string(c.dt));
    function.Clear();
    function.AddSection(0, c.total, 1.0);
    function.SetTimeStep(c.dt);
    EXPECT_EQ(function.Steps(), c.steps);
    EXPECT_DOUBLE_EQ(function.TimeStep(), c.total / c.steps);
    // The end velocity must stay finite even at one step or at the cap.
    EXPECT_TRUE(std::isfinite(function.Velocity(c.total)));
    EXPECT_NEAR(function.ValueOfStep(c.steps), 1.0, kTol);
  }

  // A zero, negative or NaN time step is ignored, so the count stays 12 and Changed is not set.
  function.SetSteps(12);
  for (double dt : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    function.Changed = false;
    function.SetTimeStep(dt);
    EXPECT_EQ(function.Steps(), 12);
    EXPECT_FALSE(function.Changed);
  }
}

// SetSteps ignores counts of zero or below and does not set Changed; a positive count resizes the
// table to count + 1 entries and makes the time step total/count.
TEST(InputFunctionTest, StepCountChangesTheTable) {
  TInputFunction function;
  function.SetSteps(0);
  function.SetSteps(-3);
  EXPECT_EQ(function.Steps(), 90);
  EXPECT_FALSE(function.Changed);
  function.SetSteps(4);
  EXPECT_TRUE(function.Changed);
  EXPECT_EQ(function.Table().size(), 5u);
  EXPECT_DOUBLE_EQ(function.TimeStep(), 0.25);
  // Four steps over the default 1 s turn put step 2 at π.
  EXPECT_NEAR(function.ValueOfStep(2), kPi, kTol);
  // Counts above kMaxSteps are capped rather than refused.
  function.SetSteps(std::numeric_limits<int32_t>::max());
  EXPECT_EQ(function.Steps(), TInputFunction::kMaxSteps);

  // Without sections a resize keeps the old entries and the new ones hold 0.
  function.SetSteps(4);
  // Copied before Clear so the kept entries can be compared after the resize.
  const std::vector<double> old = function.Table();
  function.Clear();
  function.SetSteps(8);
  ASSERT_EQ(function.Table().size(), 9u);
  for (int j = 0; j <= 4; ++j) EXPECT_EQ(function.Table()[j], old[j]);
  for (int j = 5; j <= 8; ++j) EXPECT_EQ(function.Table()[j], 0.0);
  // A time step of 1/8 shows that the 1 s total survives Clear, and SetTimeStep(0.5) then divides
  // that same second into 2 steps.
  EXPECT_DOUBLE_EQ(function.TimeStep(), 1.0 / 8.0);
  function.SetTimeStep(0.5);
  EXPECT_EQ(function.Steps(), 2);
  EXPECT_DOUBLE_EQ(function.TimeStep(), 0.5);
}

// The table of a long law read out of order, and kept as the law stood when it was prepared
// whatever happens to the sections before an entry is first read: 3 turns in 2 s at constant
// velocity, so step i of 100,000 is 3i / 100,000.
TEST(InputFunctionTest, LongTableFollowsThePreparedLaw) {
  // A named change made to the function after SetSteps and before any entry is read.
  struct Change {
    const char* name;
    void (*apply)(TInputFunction&);
  };
  const Change changes[] = {
      {"none", [](TInputFunction&) {}},
      {"section changed without Prepare", [](TInputFunction& f) { f.Section(0)->SetValues(1, 1.0, 10.0); }},
      {"last section deleted", [](TInputFunction& f) { f.DeleteSection(0); }},
      {"cleared", [](TInputFunction& f) { f.Clear(); }},
  };
  const int32_t steps = TInputFunction::kMaxSteps;
  const auto expected = [&](int32_t i) { return 3.0 * i / steps; };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    TInputFunction function;
    function.Clear();
    function.AddSection(0, 2.0, 3.0);
    function.SetSteps(steps);
    change.apply(function);
    // Reads start at the end and jump back, so a table that only fills front to back would fail
    // here.
    for (const int32_t i : {steps, 7, 0, steps / 2, steps - 1})
      EXPECT_NEAR(function.ValueOfStep(i), expected(i), kTol) << i;
    // An increment in the middle is one step's share of the 3 turns' worth of displacement,
    // 3/steps.
    EXPECT_NEAR(function.StepIncrement(steps / 3), 3.0 / steps, kTol);
    const std::vector<double>& table = function.Table();
    ASSERT_EQ(table.size(), static_cast<size_t>(steps) + 1);
    // Every 997th entry of the 100,001 is sampled, which spans the whole table.
    for (int32_t i = 0; i <= steps; i += 997) ASSERT_NEAR(table[i], expected(i), kTol) << i;
    EXPECT_NEAR(table[steps], 3.0, kTol);
  }
}

// A function holds at most 11 sections: the default one plus the ten added in the loop.
TEST(InputFunctionTest, TwelfthSectionIsRefused) {
  TInputFunction function;
  for (int i = 1; i < 11; ++i) EXPECT_TRUE(function.AddSection(i % 4, 0.5, 1.0));
  ASSERT_EQ(function.Count(), 11);
  const std::vector<double> table = function.Table();
  const double total = function.TotalTime();
  function.Changed = false;
  // A refused add and a null section object both leave sections, table, total time and Changed
  // untouched.
  EXPECT_FALSE(function.AddSection(0, 1.0, 1.0));
  EXPECT_FALSE(function.AddSectionObject(nullptr));
  EXPECT_EQ(function.Count(), 11);
  EXPECT_EQ(function.Table(), table);
  EXPECT_EQ(function.TotalTime(), total);
  EXPECT_FALSE(function.Changed);
}

// Indices outside 0..Count−1 are ignored; after the last section goes the prepared table stays,
// while Position, Velocity and Acceleration return 0.
TEST(InputFunctionTest, DeletingTheLastSectionKeepsTheTable) {
  TInputFunction function;
  function.AddSection(2, 1.0, 1.0);
  function.DeleteSection(-1);
  function.DeleteSection(2);
  EXPECT_EQ(function.Count(), 2);
  function.DeleteSection(0);
  ASSERT_EQ(function.Count(), 1);
  EXPECT_EQ(function.Section(0)->Law(), 2);
  EXPECT_DOUBLE_EQ(function.TotalTime(), 1.0);
  EXPECT_NEAR(function.ValueOfStep(90), 1.0, kTol);
  const std::vector<double> table = function.Table();
  function.DeleteSection(0);
  EXPECT_EQ(function.Count(), 0);
  EXPECT_EQ(function.Section(0), nullptr);
  EXPECT_EQ(function.Table(), table);
  EXPECT_EQ(function.Position(0.5), 0.0);
  EXPECT_EQ(function.Velocity(0.5), 0.0);
  EXPECT_EQ(function.Acceleration(0.5), 0.0);
}

// Zero, negative, NaN or infinite durations, NaN or infinite displacements, and a duration so
// short that a 3-4-5 coefficient overflows are each refused with one warning naming the input and
// section 1, the index it would have taken.
TEST(InputFunctionTest, UnusableSectionsAreDroppedWithAWarning) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    int law;
    double duration, displacement;
  };
  const Case cases[] = {
      {0, 0.0, 1.0},  {3, -1.0, 1.0},  {1, kNaN, 1.0},  {0, kInf, 1.0},
      {2, 1.0, kNaN}, {0, 1.0, -kInf}, {2, 1e-70, 1.0},  // c5 = 6S/T⁵ overflows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.duration) + " " + std::to_string(c.displacement));
    LogCapture log;
    TInputFunction function;
    function.Letter = "B";
    const std::vector<double> table = function.Table();
    EXPECT_FALSE(function.AddSection(c.law, c.duration, c.displacement));
    EXPECT_EQ(function.Count(), 1);
    EXPECT_EQ(function.Table(), table);
    ASSERT_EQ(log.sink.lines.size(), 1u);
    // rfind at position 0 checks that the line starts with the prefix.
    EXPECT_EQ(log.sink.lines[0].rfind("[Warning] Input B: section 1 ", 0), 0u) << log.sink.lines[0];
  }

  LogCapture log;
  TInputFunction function;
  // A section edited in place to a zero duration goes at the next Prepare.
  function.AddSection(0, 1.0, 1.0);
  // Editing in place bypasses AddSection's checks; Prepare then drops the edited default section,
  // leaving the added 1 s section, so the end value is 1.
  function.Section(0)->SetValues(0, 0.0, 1.0);
  function.Prepare();
  ASSERT_EQ(function.Count(), 1);
  EXPECT_DOUBLE_EQ(function.TotalTime(), 1.0);
  EXPECT_NEAR(function.ValueOfStep(90), 1.0, kTol);
  // Finite sections whose sum is not.
  function.Clear();
  // Each 1e308 is finite, but the two sum to infinity, so the second is refused; its warning is
  // the second one captured, after the one Prepare gave above.
  function.AddSection(0, 1.0, 1e308);
  EXPECT_FALSE(function.AddSection(0, 1.0, 1e308));
  EXPECT_EQ(function.Count(), 1);
  EXPECT_EQ(log.sink.lines.size(), 2u);
  for (double v : function.Table()) EXPECT_TRUE(std::isfinite(v));
}

// Assign copies letter, joint, unit category, step count and sections, each section as a separate
// object; assigning a function to itself leaves it unchanged.
TEST(InputFunctionTest, AssignCopiesSectionsAndSettings) {
  TInputFunction source(36);
  source.Letter = "C";
  source.JointIndex = 2;
  source.UnitCategory = 1;
  source.Clear();
  source.AddSection(1, 0.5, 1.0);
  source.AddSection(7, 1.5, -2.0);

  TInputFunction target;
  target.Assign(source);
  EXPECT_EQ(target.Letter, "C");
  EXPECT_EQ(target.JointIndex, 2);
  EXPECT_EQ(target.UnitCategory, 1);
  EXPECT_EQ(target.Steps(), 36);
  ASSERT_EQ(target.Count(), 2);
  EXPECT_EQ(target.Section(1)->Law(), 7);
  EXPECT_EQ(target.Table(), source.Table());
  EXPECT_NE(target.Section(0), source.Section(0));

  target.Assign(target);
  EXPECT_EQ(target.Count(), 2);
  EXPECT_EQ(target.Table(), source.Table());
}

// ---- Mechanism-file records ----

TEST(InputFunctionRecordTest, RecordsRoundTrip) {
  // Each input is written as one block, opened by "[Input A>" and closed by "<Input A]", with one
  // tab-separated law, duration and displacement line per section.
  TInputFunction function;
  function.Letter = "A";
  function.Clear();
  function.AddSection(0, 1.0, kPi);
  function.AddSection(2, 0.5, -1.25);
  function.AddSection(7, 2.0, 3.3e-5);  // an unknown law is kept as it is
  shared::TTabLines store;
  function.WriteTabLines(store);
  const std::vector<std::string> expected = {
      "[Input A>",
      "0\t" + shared::FormatReal(1.0) + "\t" + shared::FormatReal(kPi),
      "2\t" + shared::FormatReal(0.5) + "\t" + shared::FormatReal(-1.25),
      "7\t" + shared::FormatReal(2.0) + "\t" + shared::FormatReal(3.3e-5),
      "<Input A]",
  };
  EXPECT_EQ(store.Lines, expected);

  // Another joint's section beside it is not read.
  TInputFunction other;
  other.Letter = "B";
  other.WriteTabLines(store);

  // The 36-step default is replaced by A's three sections; 3.5 s is the end of all three (1 + 0.5
  // + 2).
  TInputFunction read(36);
  read.Letter = "A";
  read.ReadTabLines(store);
  ASSERT_EQ(read.Count(), 3);
  EXPECT_EQ(read.Section(2)->Law(), 7);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(read.Section(i)->Duration(), function.Section(i)->Duration(), 1e-14);
    EXPECT_NEAR(read.Section(i)->Displacement(), function.Section(i)->Displacement(), 1e-14);
  }
  EXPECT_NEAR(read.Position(3.5), function.Position(3.5), 1e-13);
  shared::TTabLines again;
  read.WriteTabLines(again);
  EXPECT_EQ(again.Lines, expected);
}

// No block at all, only another letter's block, or a block whose tags differ in case all leave no
// sections but keep the table as it was.
TEST(InputFunctionRecordTest, MissingOrEmptySectionLeavesNoSections) {
  for (const std::vector<std::string>& lines :
       {std::vector<std::string>{}, std::vector<std::string>{"[Input B>", "1\t1\t1", "<Input B]"},
        std::vector<std::string>{"[INPUT A>", "<input a]"}}) {
    TInputFunction function;
    function.Letter = "A";
    const std::vector<double> table = function.Table();
    shared::TTabLines store;
    store.Lines = lines;
    function.ReadTabLines(store);
    EXPECT_EQ(function.Count(), 0);
    EXPECT_EQ(function.Table(), table);
  }
}

TEST(InputFunctionRecordTest, BadRecordsAreDroppedOrRefused) {
  LogCapture log;
  shared::TTabLines store;
  store.Lines = {"[Input A>", "2\t1.5", "3", "", "9\t0.5\t2"};
  for (int i = 0; i < 11; ++i) store.Lines.push_back("0\t0.25\t1");
  store.Lines.push_back("<Input A]");
  TInputFunction function;
  function.Letter = "A";
  function.ReadTabLines(store);
  // "2 1.5": a dwell of 1.5 s; "3" has no duration and is dropped with a warning naming it, the
  // empty line with one of its own; the twelfth usable line finds the function full, and the rest
  // is passed over with one warning naming where it starts.
  ASSERT_EQ(function.Count(), 11);
  EXPECT_EQ(function.Section(0)->Law(), 2);
  EXPECT_EQ(function.Section(0)->Displacement(), 0.0);
  EXPECT_EQ(function.Section(1)->Law(), 9);
  // The sections take 1.5 + 0.5 + 9·0.25 = 4.25 s, and the dwell adds nothing, so the end value is
  // 2 + 9·1 = 11.
  EXPECT_DOUBLE_EQ(function.TotalTime(), 1.5 + 0.5 + 9 * 0.25);
  EXPECT_NEAR(function.ValueOfStep(90), 2.0 + 9.0, 1e-12);
  EXPECT_EQ(log.sink.lines,
            (std::vector<std::string>{
                "[Warning] 1 blank record of Input A in the document was dropped: line 4.",
                "[Warning] 1 record of the document outside 1E-6 s to 1E6 s was dropped: "
                "section 1 of Input A (line 3).",
                "[Warning] Input A of the document holds more than 11 sections; only the first 11 were read, the "
                "rest from line 15 on was passed over."}));
  for (double v : function.Table()) EXPECT_TRUE(std::isfinite(v));

  // Bad records stop being tried after as many as a law holds: a long run of them gives one
  // warning naming the first few and one for the rest, not one per line.
  log.sink.lines.clear();
  store.Lines = {"[Input A>"};
  for (int i = 0; i < 5000; ++i) store.Lines.push_back("0\t0");
  store.Lines.push_back("1\t2\t3");
  store.Lines.push_back("<Input A]");
  function.ReadTabLines(store);
  EXPECT_EQ(function.Count(), 0);
  // Each bad record is named by the section index it would have taken, here 0 to 4 because none
  // was accepted; five are listed and the other six are counted.
  EXPECT_EQ(log.sink.lines,
            (std::vector<std::string>{
                "[Warning] 11 records of the document outside 1E-6 s to 1E6 s were dropped: "
                "section 0 of Input A (line 2), section 1 of Input A (line 3), "
                "section 2 of Input A (line 4), section 3 of Input A (line 5), "
                "section 4 of Input A (line 6) and 6 more.",
                "[Warning] Input A of the document has more bad records than 11 sections; the rest from line 13 "
                "on was passed over."}));
}

// CreateConvert sets the display units: radians are shown as degrees and seconds as seconds, both
// with three decimals.
TEST(InputFunctionReportTest, TextsAndHtmlTableInDisplayUnits) {
  shared::CreateConvert();  // metric engineering: degrees and seconds, three decimals
  TInputFunction function;
  function.Letter = "A";
  function.AddSection(9, 0.25, -kPi / 2.0);
  // Text index 0 is the default section, 2π shown as 360.000; indices past the last section or
  // below 0 give an empty string.
  EXPECT_EQ(function.DisplacementText(0), "360.000");
  EXPECT_EQ(function.DurationText(1), "0.250");
  EXPECT_EQ(function.DisplacementText(1), "-90.000");
  EXPECT_EQ(function.DisplacementText(2), "");
  EXPECT_EQ(function.DurationText(-1), "");
  std::ostringstream html;
  // Every row ends in CR LF, and the unknown law 9 gets an empty Function cell.
  function.WriteHTML(html);
  EXPECT_EQ(html.str(),
            "<table border=\"2\" bordercolor=\"#000000\" width=\"100%\">\r\n"
            "<tr><td colspan=\"4\" bgcolor=\"#FFFFCC\" width=\"100%\">"
            "<font face=\"Arial\" size=\"4\">Input A</font></td></tr>\r\n"
            "<tr><td width=\"10%\">Nr</td>\r\n"
            "<td width=\"30%\">Function</td>\r\n"
            "<td width=\"30%\">Time [s]</td>\r\n"
            "<td width=\"30%\">Displacement [\xB0]</td></tr>\r\n"
            "<tr><td>0</td>\r\n<td>Constant Velocity</td>\r\n<td>1.000</td>\r\n<td>360.000</td></tr>\r\n"
            "<tr><td>1</td>\r\n<td></td>\r\n<td>0.250</td>\r\n<td>-90.000</td></tr>\r\n"
            "</table>\r\n<p></p>\r\n");
  // EXPECT failures do not end the test, so this line is reached even when a check above fails.
  shared::FreeConvert();
}

}  // namespace
