// mechtool fit run as a user runs it: the pass listing against the optimiser run in process, the
// fitted document it saves, designs handed over from Vesk judged by the path mechtool solve gives,
// and the refusals that leave nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "MechtoolRun.h"
#include "animator/engine/AniMechanism.h"
#include "animator/engine/MechOptimize.h"
#include "shared/Convert.h"
#include "shared/TabLine.h"
#include "tests/animator/engine/PathDistance.h"

namespace {

using namespace mechtool_test;

class MechtoolFitTest : public TMechtoolFixture {
 protected:
  MechtoolFitTest() : TMechtoolFixture("mechtool_fit") {}

  // The default four-bar with a curve through its tracer's positions at steps 0, 6, ..., 60, and
  // its coupler point E moved 14 mm off; E alone is free to move.
  static void Displaced(quillon::TAniMechanism& m, double offset = 0.01) {
    m.NewMechanism(0);
    m.Calculate();
    for (int32_t k = 0; k <= 60; k += 6) {
      const quillon::TPositionRecord& p = m.Tracer->Positions[k];
      m.Curve.Point(m.Curve.NewPoint()).SetXY(p.X, p.Y);
    }
    m.Curve.Rebuild();
    for (auto& joint : m.Joints) joint->Locked = joint->Letter != 'E';
    m.Tracer->Positions[0].X += offset;
    m.Tracer->Positions[0].Y -= offset;
  }

  // The objectives the optimiser reports, run in process on the saved document the way the tool
  // runs it (the file keeps 15 significant digits, so the unsaved linkage differs slightly).
  static std::vector<std::string> Expected(const fs::path& in, int32_t steps, int32_t mode, int32_t passes) {
    shared::TTabLines lines;
    lines.LoadFromFile(in.string());
    quillon::TAniMechanism m;
    m.LoadFromTabLines(lines);
    m.SetPositionCount(steps);
    m.Calculate();
    quillon::TMechOptimize opt;
    opt.Mode = mode;
    opt.Start(m);
    std::vector<std::string> values = {Real(opt.Best)};
    while (!opt.Done && (passes == 0 || opt.Iterations < passes)) {
      opt.Iterate();
      values.push_back(Real(opt.Best));
    }
    return values;
  }

  static std::string Real(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
  }

  static quillon::TAniMechanism* Load(const fs::path& path, quillon::TAniMechanism& m) {
    shared::TTabLines lines;
    lines.LoadFromFile(path.string());
    m.LoadFromTabLines(lines);
    return &m;
  }

  struct TPoint {
    double X, Y;
  };

  // The path of the document's tracer over the steps it solves of 720, as mechtool solve --steps
  // 720 gives it.
  static std::vector<TPoint> SolvedPath(const fs::path& doc) {
    quillon::TAniMechanism m;
    Load(doc, m)->SetPositionCount(720);
    m.Calculate();
    std::vector<TPoint> path;
    for (int32_t k = 0; k <= m.Len; ++k) path.push_back({m.Tracer->Positions[k].X, m.Tracer->Positions[k].Y});
    return path;
  }

  // The output-rotation error of the steps along the curve, each for the length of path it took.
  static double MeanOutputError(const quillon::TAniMechanism& m) {
    const quillon::TAniJoint& tracer = *m.Tracer;
    double sum = 0, length = 0;
    for (int32_t k = 1; k <= m.Len && tracer.PathLength[k] <= m.Curve.Length; ++k) {
      const double piece = tracer.PathLength[k] - tracer.PathLength[k - 1];
      sum += piece * m.Deviation[k].OutputError;
      length += piece;
    }
    return sum / length;
  }

  struct TPointDistances {
    double Largest = 0, Mean = 0;
  };

  // The largest and the mean distance of the document's curve points from the path, each
  // against every piece of it.
  static TPointDistances PointsToPath(const fs::path& doc, const std::vector<TPoint>& path) {
    quillon::TAniMechanism m;
    const quillon::TSpline& curve = Load(doc, m)->Curve;
    TPointDistances d;
    for (int32_t i = 0; i < curve.PointCount(); ++i) {
      const double nearest = std::sqrt(Nearest2(path, curve.Point(i).X, curve.Point(i).Y));
      d.Largest = std::max(d.Largest, nearest);
      d.Mean += nearest / curve.PointCount();
    }
    return d;
  }

  // Squared distance of (x, y) from the path.
  static double Nearest2(const std::vector<TPoint>& path, double x, double y) {
    double nearest = HUGE_VAL;
    for (size_t k = 0; k + 1 < path.size(); ++k) {
      const double dx = path[k + 1].X - path[k].X, dy = path[k + 1].Y - path[k].Y;
      const double length2 = dx * dx + dy * dy;
      const double along = length2 > 0 ? ((x - path[k].X) * dx + (y - path[k].Y) * dy) / length2 : 0;
      const double t = std::clamp(along, 0.0, 1.0);
      const double ex = path[k].X + t * dx - x, ey = path[k].Y + t * dy - y;
      nearest = std::min(nearest, ex * ex + ey * ey);
    }
    return nearest;
  }

  // The largest distance of the document's target curve from the path: 1000 points along the
  // curve, each against every piece of the path.
  static double CurveToPath(const fs::path& doc, const std::vector<TPoint>& path) {
    quillon::TAniMechanism m;
    const quillon::TSpline& curve = Load(doc, m)->Curve;
    double farthest = 0;
    for (int32_t i = 0; i <= 1000; ++i) {
      shared::TPrePoint q;
      curve.PointAt(i / 1000.0, q);
      farthest = std::max(farthest, Nearest2(path, q.X, q.Y));
    }
    return std::sqrt(farthest);
  }
};

TEST_F(MechtoolFitTest, ListsEveryPassAndSavesTheFittedLinkage) {
  quillon::TAniMechanism m;
  Displaced(m);
  const fs::path in = Save(m, "in.mech");
  struct TCase {
    std::string options;
    int32_t steps, mode, passes;
  };
  const TCase cases[] = {
      {"", 90, 0, 0},
      {" --passes 5", 90, 0, 5},
      {" --mode 1 --steps 45", 45, 1, 0},
      {" --steps 60 --passes 3 --mode 2", 60, 2, 3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.options);
    const fs::path out = dir / "out.mech";
    fs::remove(out);
    const TRun run = Run("fit " + Quote(in) + " " + Quote(out) + c.options);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto passes = run.Lines()["PASS"];
    const std::vector<std::string> expected = Expected(in, c.steps, c.mode, c.passes);
    ASSERT_EQ(passes.size(), expected.size());
    if (c.passes > 0) {
      EXPECT_EQ(passes.size(), static_cast<size_t>(c.passes) + 1);
    }
    for (size_t k = 0; k < passes.size(); ++k) {
      EXPECT_EQ(passes[k], (std::vector<std::string>{"PASS", std::to_string(k), expected[k]})) << k;
      if (k > 0) {
        EXPECT_LE(std::stod(passes[k][2]), std::stod(passes[k - 1][2])) << k;
      }
    }
    EXPECT_EQ(run.out.size(), run.out.find("PASS") + run.out.size()) << "nothing but the pass lines";

    // The saved design is the fitted one: loaded and solved, it gives the last objective.
    shared::TTabLines lines;
    lines.LoadFromFile(out.string());
    quillon::TAniMechanism fitted;
    fitted.LoadFromTabLines(lines);
    fitted.SetPositionCount(c.steps);
    quillon::TMechOptimize judge;
    judge.Mechanism = &fitted;
    judge.Mode = c.mode;
    // Up to the file's 15 significant digits of the joints.
    const double last = std::stod(expected.back());
    EXPECT_NEAR(judge.Objective(), last, 1e-9 * last);
    if (expected.back() != expected.front()) {
      EXPECT_NE(fitted.Tracer->Positions[0].X, m.Tracer->Positions[0].X);
    }
  }
  // A full run fits about as well as the linkage that traced the curve.
  quillon::TAniMechanism tracing;
  Displaced(tracing, 0);
  tracing.Calculate();
  const std::vector<std::string> full = Expected(in, 90, 0, 0);
  EXPECT_LT(std::stod(full.back()), 1.5 * tracing.Integral);
  EXPECT_GT(std::stod(full.front()), 3 * tracing.Integral);
}

// The default four-bar with B moved 14 mm, every joint free, fitted at 3 steps a cycle: every
// design the search finds lies farther from the curve than the start on the path solved at 720
// steps, so the start is handed back. The listing ends with the start's objective, stderr says
// the start is kept and why, and the joints are saved as they were read.
TEST_F(MechtoolFitTest, LastObjectiveListedIsThatOfTheDesignSaved) {
  quillon::TAniMechanism m;
  Displaced(m, 0);
  for (auto& joint : m.Joints) joint->Locked = 0;
  quillon::TPositionRecord& b = m.Joints[m.FindJoint('B')]->Positions[0];
  b.X += 0.01;
  b.Y += 0.01;
  const fs::path in = Save(m, "in.mech");
  const fs::path out = dir / "out.mech";
  const TRun run = Run("fit " + Quote(in) + " " + Quote(out) + " --steps 3");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.rfind("Optimize keeps the start design (objective ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("than the start on the path solved at 720 steps."), std::string::npos) << run.err;
  const auto passes = run.Lines()["PASS"];
  ASSERT_GE(passes.size(), 3u);
  EXPECT_EQ(passes.back().at(2), passes.front().at(2));
  EXPECT_EQ(passes.back().at(1), passes[passes.size() - 2].at(1)) << "after the last pass";
  EXPECT_LT(std::stod(passes[passes.size() - 2].at(2)), std::stod(passes.back().at(2)));
  quillon::TAniMechanism fitted;
  Load(out, fitted)->SetPositionCount(3);
  quillon::TMechOptimize judge;
  judge.Mechanism = &fitted;
  const double saved = judge.Objective();
  EXPECT_NEAR(std::stod(passes.back().at(2)), saved, 1e-9 * saved);
  quillon::TAniMechanism read;
  Load(in, read);
  ASSERT_EQ(fitted.JointCount(), read.JointCount());
  for (int32_t j = 0; j < read.JointCount(); ++j) {
    EXPECT_EQ(fitted.Joint(j).Positions[0].X, read.Joint(j).Positions[0].X) << j;
    EXPECT_EQ(fitted.Joint(j).Positions[0].Y, read.Joint(j).Positions[0].Y) << j;
  }
}

// A Vesk hand-over and whether the integral fit cuts the curve's farthest distance from the path
// by a tenth or more.
struct THandover {
  const char* Name;
  bool CutByATenth;
};

void PrintTo(const THandover& h, std::ostream* out) { *out << h.Name; }

class VeskHandoverFitTest : public MechtoolFitTest, public ::testing::WithParamInterface<THandover> {};

// Four-bars as Vesk hands them over. vesk-*: synthtool generate --type 0 --export 1 on an arc and
// on a wave of control points, five seeds each; most of their paths fall a little short of the
// curve at the fit's 90 steps. handover-*: synthtool generate --type 0 --budget 80000 --seed S
// --export K (K = 1, 2, 3, 1, 2 for S = 1..5) on the arc of radius 0.2 m from 20 to 110 degrees
// (ten points) and on crank-rocker-arc.txt. Each fit, in both modes and capped at 2000 passes,
// starts from the design as it stands and never leaves the curve farther from the path solved at
// 720 steps than at the start: not its farthest point, nor the largest or the mean distance of its
// control points. It keeps the whole motion at 720 steps as at 90.
TEST_P(VeskHandoverFitTest, ComesBackNoFartherFromTheCurve) {
  const THandover& h = GetParam();
  const fs::path in = fs::path(SUITE_FIXTURES) / (std::string(h.Name) + ".mech");
  const std::vector<TPoint> startPath = SolvedPath(in);
  ASSERT_EQ(startPath.size(), 721u);
  const double start = CurveToPath(in, startPath);
  const TPointDistances startPoints = PointsToPath(in, startPath);
  for (const int32_t mode : {0, 1}) {
    SCOPED_TRACE(mode);
    const fs::path out = dir / "fit.mech";
    const TRun run = Run("fit " + Quote(in) + " " + Quote(out) + " --passes 2000 --mode " + std::to_string(mode));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("[Warning]"), std::string::npos) << "the start is scored: " << run.err;
    const auto passes = run.Lines()["PASS"];
    EXPECT_LT(std::stod(passes.at(0).at(2)), quillon::TMechOptimize::kInfeasible);
    quillon::TAniMechanism fitted;
    Load(out, fitted)->Calculate();
    EXPECT_EQ(fitted.Len, 90);
    // The last objective listed is that of the design saved (up to the 15 digits it keeps).
    const double saved = mode == 0 ? fitted.Integral : fitted.MaxDeviation;
    EXPECT_NEAR(std::stod(passes.back().at(2)), saved, 1e-9 * saved);
    const std::vector<TPoint> path = SolvedPath(out);
    EXPECT_EQ(path.size(), 721u) << "the linkage runs its whole motion";
    const double farthest = CurveToPath(out, path);
    const TPointDistances points = PointsToPath(out, path);
    EXPECT_LE(farthest, start);
    EXPECT_LE(points.Largest, startPoints.Largest);
    EXPECT_LE(points.Mean, startPoints.Mean);
    if (mode == 0 && h.CutByATenth) {
      EXPECT_LE(farthest, 0.9 * start);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, VeskHandoverFitTest,
                         ::testing::Values(THandover{"vesk-arc-1", true}, THandover{"vesk-arc-2", true},
                                           THandover{"vesk-arc-3", false}, THandover{"vesk-arc-4", true},
                                           THandover{"vesk-arc-5", false}, THandover{"vesk-wave-1", false},
                                           THandover{"vesk-wave-2", true}, THandover{"vesk-wave-3", false},
                                           THandover{"vesk-wave-4", false}, THandover{"vesk-wave-5", false},
                                           THandover{"handover-arc-1", false}, THandover{"handover-arc-2", false},
                                           THandover{"handover-arc-3", false}, THandover{"handover-arc-4", false},
                                           THandover{"handover-arc-5", false}, THandover{"handover-crank-1", true},
                                           THandover{"handover-crank-2", true}, THandover{"handover-crank-3", false},
                                           THandover{"handover-crank-4", true}, THandover{"handover-crank-5", true}),
                         [](const ::testing::TestParamInfo<THandover>& info) {
                           std::string name = info.param.Name;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// A Stephenson 1 handed over from Vesk (synthtool generate --type 3 --budget 80000 --seed 3
// --export 50 on the arc above): a long fit without areas once moved joint G 69 m away for a
// smaller objective. Every joint stays within the rectangle of the design and its curve, widened
// on each side by half its larger side.
TEST_F(MechtoolFitTest, LongFitKeepsEveryJointNearTheDesign) {
  const fs::path in = fs::path(SUITE_FIXTURES) / "stephenson-arc.mech";
  quillon::TAniMechanism start;
  Load(in, start)->Calculate();
  const enginetest::TDesignRegion region = enginetest::DesignRegion(start, 1000);
  const double minX = region.MinX, minY = region.MinY, maxX = region.MaxX, maxY = region.MaxY;
  const double room = region.Room() + 1e-9;
  const fs::path out = dir / "fitted.mech";
  const TRun run = Run("fit " + Quote(in) + " " + Quote(out) + " --passes 10000");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto passes = run.Lines()["PASS"];
  EXPECT_LT(std::stod(passes.back().at(2)), std::stod(passes.front().at(2)));
  quillon::TAniMechanism fitted;
  Load(out, fitted)->Calculate();
  for (const auto& joint : fitted.Joints) {
    SCOPED_TRACE(std::string(1, static_cast<char>(joint->Letter)));
    EXPECT_GE(joint->Positions[0].X, minX - room);
    EXPECT_LE(joint->Positions[0].X, maxX + room);
    EXPECT_GE(joint->Positions[0].Y, minY - room);
    EXPECT_LE(joint->Positions[0].Y, maxY + room);
  }
}

// The eight-bar preset with a curve through its tracer K at steps 0, 6, ..., 60 that prescribes
// 0.3 of the output link's own rotation there, and B and C moved 20 mm: a start whose combined
// error (mode 2) lies above 1e10. The fit lowers it by fitting the output rotations better, not by
// running the tracer faster: the linkage keeps its whole motion and the curve stays as near the
// path as at the start.
TEST_F(MechtoolFitTest, CombinedFitOfAnEightBarKeepsItsMotionAndItsPath) {
  const fs::path in = fs::path(SUITE_FIXTURES) / "eightbar-rotations.mech";
  quillon::TAniMechanism start;
  Load(in, start)->Calculate();
  ASSERT_GT(start.Curve.OutWeight, 0);
  const std::vector<TPoint> startPath = SolvedPath(in);
  ASSERT_EQ(startPath.size(), 721u);
  const double distance = CurveToPath(in, startPath);
  const fs::path out = dir / "fitted.mech";
  const TRun run = Run("fit " + Quote(in) + " " + Quote(out) + " --mode 2");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find("[Warning]"), std::string::npos) << run.err;
  const auto passes = run.Lines()["PASS"];
  EXPECT_EQ(std::stod(passes.front().at(2)), start.CombinedError());
  EXPECT_LT(std::stod(passes.back().at(2)), 0.01 * start.CombinedError());

  const std::vector<TPoint> path = SolvedPath(out);
  EXPECT_EQ(path.size(), 721u) << "the linkage runs its whole motion";
  const double fitted = CurveToPath(out, path);
  EXPECT_LE(fitted, 1.02 * distance) << "from " << distance << " to " << fitted;
  quillon::TAniMechanism m;
  Load(out, m)->Calculate();
  EXPECT_LT(m.Tracer->TotalPathLength(), 1.1 * start.Tracer->TotalPathLength());
  EXPECT_LT(m.OutputProduct, 0.01 * start.OutputProduct) << "the output rotations are fitted";
  EXPECT_LT(MeanOutputError(m), 0.9 * MeanOutputError(start));
  EXPECT_LE(m.MaxDeviation, start.MaxDeviation);
}

// No design the search tries keeps D in its area: the passes list the infeasible objective, the
// document is saved as it came, and the reason goes to stderr when the fit starts and ends.
TEST_F(MechtoolFitTest, FitWithoutAFeasibleDesignSaysWhyOnStderr) {
  quillon::TAniMechanism m;
  Displaced(m);
  for (auto& joint : m.Joints) joint->Locked = joint->Letter != 'D';
  m.Areas.AddArea({-2, -2}, {2, 2});
  m.Areas.Item(0).SetLetters("ABCE");
  m.Areas.AddArea({5, 5}, {6, 6});
  m.Areas.Item(1).SetLetters("D");
  const fs::path in = Save(m, "in.mech");
  const fs::path out = dir / "out.mech";
  const TRun run = Run("fit " + Quote(in) + " " + Quote(out) + " --passes 3");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(
      run.err,
      "[Warning] Optimize cannot score the start design: joint D lies outside every area that applies to "
      "it.\n"
      "[Warning] Optimize found no feasible design: joint D lies outside every area that applies to it. "
      "The mechanism is unchanged.\n");
  const auto passes = run.Lines()["PASS"];
  ASSERT_EQ(passes.size(), 4u);
  for (const auto& pass : passes) EXPECT_EQ(pass[2], "10000000000");
  shared::TTabLines saved;
  saved.LoadFromFile(out.string());
  quillon::TAniMechanism fitted;
  fitted.LoadFromTabLines(saved);
  EXPECT_EQ(fitted.Optimized, 0);
  EXPECT_EQ(fitted.Joints[fitted.FindJoint('D')]->Positions[0].X, m.Joints[m.FindJoint('D')]->Positions[0].X);
}

// The four-bar whose curve was traced with D 10 mm beyond the 1E6 m a document holds, D moved
// 40 mm back inside and alone free: the fit brings D up to the bound and no farther, so the saved
// document reopens without a warning and runs as the fit listed it.
TEST_F(MechtoolFitTest, FitNearTheBoundSavesWhatItsReaderTakes) {
  quillon::TAniMechanism m;
  m.NewMechanism(0);
  const double shift = shared::kMaxLength + 0.01 - m.Joints[m.FindJoint('D')]->Positions[0].X;
  for (auto& joint : m.Joints) {
    joint->Positions[0].X += shift;
    joint->Locked = joint->Letter != 'D';
  }
  m.Calculate();
  for (int32_t k = 0; k <= 78; k += 6)
    m.Curve.Point(m.Curve.NewPoint()).SetXY(m.Tracer->Positions[k].X, m.Tracer->Positions[k].Y);
  m.Curve.Rebuild();
  m.Joints[m.FindJoint('D')]->Positions[0].X -= 0.04;
  const fs::path in = Save(m, "in.mech");
  const fs::path out = dir / "out.mech";
  const TRun run = Run("fit " + Quote(in) + " " + Quote(out));
  ASSERT_EQ(run.status, 0) << run.err;
  const double listed = std::stod(run.Lines()["PASS"].back().at(2));

  const TRun reopened = Run("solve " + Quote(out));
  EXPECT_EQ(reopened.status, 0);
  EXPECT_EQ(reopened.err, "") << "the reader takes every value as written";
  quillon::TAniMechanism fitted;
  Load(out, fitted)->Calculate();
  for (const auto& joint : fitted.Joints) {
    SCOPED_TRACE(std::string(1, static_cast<char>(joint->Letter)));
    EXPECT_LE(std::fabs(joint->Positions[0].X), shared::kMaxLength);
    EXPECT_LE(std::fabs(joint->Positions[0].Y), shared::kMaxLength);
  }
  const double d = fitted.Joints[fitted.FindJoint('D')]->Positions[0].X;
  EXPECT_GT(d, shared::kMaxLength - 0.04 + 0.01) << "D moved towards where it traced the curve";
  EXPECT_EQ(fitted.Len, fitted.N);
  // Up to the file's 15 significant digits of coordinates near 1E6 m.
  EXPECT_NEAR(fitted.Integral, listed, 1e-3 * listed);
}

TEST_F(MechtoolFitTest, RefusalsWriteNothing) {
  quillon::TAniMechanism m;
  Displaced(m);
  const fs::path in = Save(m, "in.mech");
  m.Curve.Clear();
  const fs::path bare = Save(m, "bare.mech");
  // Five points on one spot but for the last digit of a coordinate: a curve without length.
  for (int32_t i = 0; i < 5; ++i) m.Curve.Point(m.Curve.NewPoint()).SetXY(i % 2 ? std::nextafter(0.3, 1.0) : 0.3, 0.1);
  m.Curve.Rebuild();
  const fs::path spot = Save(m, "spot.mech");
  // The preset's own curve moved by (100, 100) m and by (1e6, 1e6) m: beyond the linkage's reach.
  std::vector<fs::path> far;
  for (const double offset : {100.0, 1e6}) {
    quillon::TAniMechanism moved;
    Displaced(moved);
    for (int32_t i = 0; i < moved.Curve.PointCount(); ++i) {
      shared::TPrePoint& p = moved.Curve.Point(i);
      p.SetXY(p.X + offset, p.Y + offset);
    }
    moved.Curve.Rebuild();
    far.push_back(Save(moved, "far" + std::to_string(far.size()) + ".mech"));
  }
  const fs::path broken = dir / "broken.mech";
  WriteBytes(broken, "[Joints>\r\n<Joints]\r\n");
  const fs::path out = dir / "out.mech";
  const std::string files = Quote(in) + " " + Quote(out);
  const std::vector<TRefusal> refusals = {
      {"fit " + Quote(dir / "gone.mech") + " " + Quote(out), 1},
      {"fit " + Quote(bare) + " " + Quote(out), 1},
      {"fit " + Quote(spot) + " " + Quote(out), 1},
      {"fit " + Quote(far[0]) + " " + Quote(out), 1},
      {"fit " + Quote(far[1]) + " " + Quote(out), 1},
      {"fit " + Quote(broken) + " " + Quote(out), 1},
      {"fit " + Quote(in), 2},
      {"fit " + files + " " + Quote(dir / "third.mech"), 2},
      {"fit " + files + " --passes 0", 2},
      {"fit " + files + " --steps 0", 2},
      {"fit " + files + " --mode 3", 2},
      {"fit " + files + " --mode -1", 2},
      {"fit " + files + " --mode 1 --mode 1", 2},
      {"fit " + files + " --passes", 2},
      {"fit " + files + " --passes x", 2},
      {"fit " + files + " --speed 2", 2},
  };
  ExpectRefusals(refusals, [&] {
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(dir / "third.mech"));
  });
}

}  // namespace
