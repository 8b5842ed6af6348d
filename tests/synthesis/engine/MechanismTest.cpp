// The mechanism base: default layout, position analysis against the test's own loop closure,
// the block synthesis, stepping, the record and the list row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include "shared/Convert.h"
#include "shared/TextLine.h"
#include "synthesis/engine/AppOptions.h"
#include "synthesis/engine/Fourbar.h"
#include "synthesis/engine/Mechanism.h"
#include "synthesis/engine/Random.h"
#include "synthesis/engine/SixBar.h"
#include "synthesis/engine/Spline.h"
#include "tests/synthesis/engine/KnownFourbar.h"
#include "tests/synthesis/engine/RecordText.h"
#include "tests/synthesis/engine/SynthCanvas.h"

namespace {

using namespace vesk;
using vesktest::Cx;
using vesktest::TLoop;
using vesktest::ToCx;

class MechanismTest : public vesktest::TMechanismTest {};

TEST_F(MechanismTest, NewMechanismIsTheDefaultFourBar) {
  TMechanism m;
  EXPECT_EQ(m.Name, "Four bar*");
  EXPECT_TRUE(m.Visible);
  EXPECT_EQ(m.ID, 0);
  EXPECT_FALSE(m.IsModified());
  const double xy[5][2] = {{-0.4, -0.25}, {-0.4, -0.115}, {0.2, -0.4}, {0.2, -0.1}, {0, 0}};
  ASSERT_EQ(m.Joints.Count(), 5);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(m.Joints.GetJoint(i)->X, xy[i - 1][0]) << i;
    EXPECT_EQ(m.Joints.GetJoint(i)->Y, xy[i - 1][1]) << i;
  }
  EXPECT_EQ(m.Joints.Origin(), m.Joints.GetJoint(5));
  EXPECT_EQ(m.Joints.Selected(), nullptr);
  struct {
    uint8_t type, mode;
    std::vector<int> joints;
  } links[] = {{kGroundLink, 0, {1, 3}}, {kInputLink, 1, {1, 2}}, {kOutputLink, 2, {2, 4, 5}}, {kOtherLink, 2, {3, 4}}};
  ASSERT_EQ(m.Links.Count(), 4);
  for (int i = 1; i <= 4; ++i) {
    const TLink& l = *m.Links.GetLink(i);
    EXPECT_EQ(l.Type(), links[i - 1].type) << i;
    EXPECT_EQ(l.Mode(), links[i - 1].mode) << i;
    ASSERT_EQ(l.JointCount(), int(links[i - 1].joints.size())) << i;
    for (int k = 1; k <= l.JointCount(); ++k) EXPECT_EQ(l.Joint(k), m.Joints.GetJoint(links[i - 1].joints[k - 1]));
  }
  EXPECT_NEAR(m.Links.GetLink(2)->MaxAngle, 1.9 * std::numbers::pi, 1e-15);
  EXPECT_EQ(m.Links.GroundLink, m.Links.GetLink(1));
  EXPECT_EQ(m.Links.InputLink, m.Links.GetLink(2));
  EXPECT_EQ(m.Links.OutputLink, m.Links.GetLink(3));

  TFourbar f;
  EXPECT_EQ(f.Name, "Fourbar");
  EXPECT_EQ(f.MechanismType, kFourbarType);
}

TEST_F(MechanismTest, ImageIndexByTypeMarkAndOptimisation) {
  struct {
    uint8_t type;
    bool marked, optimized;
    int32_t index;
  } cases[] = {{0, false, false, 16}, {1, false, true, 20}, {2, true, true, 24}, {3, true, false, 27},
               {4, false, false, 16}, {5, false, false, 60}, {6, false, true, 55}, {7, false, false, 57},
               {8, true, false, 65}, {9, false, false, 16}};
  TMechanism m;
  for (const auto& c : cases) {
    m.MechanismType = c.type;
    m.Marked = c.marked;
    m.Optimized = c.optimized;
    EXPECT_EQ(m.GetImageIndex(), c.index) << int(c.type) << c.marked << c.optimized;
  }
}

TEST_F(MechanismTest, StepInputFollowsTheLoopClosure) {
  TMechanism m;
  const TLoop start = TLoop::Of(m);
  double turned = 0;
  for (const double angle : {0.2, 0.5, -1.1, 0.05}) {
    ASSERT_TRUE(m.StepInput(angle)) << angle;
    turned += angle;
    const auto pose = start.Pose(turned);
    ASSERT_TRUE(pose);
    EXPECT_LT(std::abs(ToCx(*m.Joints.GetJoint(2)) - pose->J2), 1e-12);
    EXPECT_LT(std::abs(ToCx(*m.Joints.GetJoint(4)) - pose->J4), 1e-12);
    EXPECT_LT(std::abs(ToCx(*m.Joints.GetJoint(5)) - pose->J5), 1e-12);
    EXPECT_EQ(ToCx(*m.Joints.GetJoint(1)), start.J1);
    EXPECT_EQ(ToCx(*m.Joints.GetJoint(3)), start.J3);
  }
}

TEST_F(MechanismTest, StepInputThatCannotCloseOrWithoutFiveJointsMovesNothing) {
  TMechanism m;
  // A coupler and rocker too short to reach: the loop cannot close.
  m.Joints.GetJoint(4)->SetXY(-0.35, -0.12);
  m.Joints.GetJoint(3)->SetXY(-0.3, -0.12);
  const TLoop before = TLoop::Of(m);
  EXPECT_FALSE(m.StepInput(std::numbers::pi));
  EXPECT_EQ(TLoop::Of(m).J2, before.J2);
  EXPECT_EQ(TLoop::Of(m).J4, before.J4);

  TMechanism four;
  four.Links.Clear();
  four.Joints.Delete(5);
  const Cx j2 = ToCx(*four.Joints.GetJoint(2));
  EXPECT_FALSE(four.StepInput(0.1));
  EXPECT_EQ(ToCx(*four.Joints.GetJoint(2)), j2);
}

TEST_F(MechanismTest, MoveAddsAPathPointPerStepAndStopsAtTheFirstFailure) {
  TMechanism m;
  const TLoop start = TLoop::Of(m);
  m.PathPoints.Clear();
  ASSERT_TRUE(m.Move(8, 0.8));
  ASSERT_EQ(m.PathPoints.Count(), 8);
  for (int k = 1; k <= 8; ++k) {
    const TPathPoint& p = *m.PathPoints.GetPathPoint(k);
    EXPECT_LT(std::abs(ToCx(p) - start.Pose(0.1 * k)->J5), 1e-12) << k;
    const Cx j2 = start.Pose(0.1 * k)->J2, j4 = start.Pose(0.1 * k)->J4;
    // The angle at joint 4 between the coupler and the rocker, folded to at most 90 degrees.
    double t = std::acos(std::real(std::conj(j2 - j4) * (start.J3 - j4)) / std::abs(j2 - j4) / std::abs(start.J3 - j4));
    if (t > std::numbers::pi / 2) t = std::numbers::pi - t;
    EXPECT_NEAR(p.TransAngle, t, 1e-12) << k;
  }

  // The default crank cannot turn a full circle: the move stops where the loop breaks.
  TMechanism n;
  n.Joints.GetJoint(2)->SetXY(-0.4, 0.2);
  const TLoop nStart = TLoop::Of(n);
  n.PathPoints.Clear();
  EXPECT_FALSE(n.Move(100, 2 * std::numbers::pi));
  const int made = n.PathPoints.Count();
  EXPECT_LT(made, 100);
  EXPECT_TRUE(nStart.Pose(2 * std::numbers::pi * made / 100));
  EXPECT_FALSE(nStart.Pose(2 * std::numbers::pi * (made + 1) / 100));
}

TEST_F(MechanismTest, BlockSynthesisRebuildsTheKnownLinkage) {
  TMechanism m;
  vesktest::SetExactPrecision(m);
  ASSERT_TRUE(m.Synthesize());
  const TLoop known = vesktest::KnownLoop();
  const TLoop got = TLoop::Of(m);
  EXPECT_LT(std::abs(got.J1 - known.J1), 1e-9);
  EXPECT_LT(std::abs(got.J2 - known.J2), 1e-9);
  EXPECT_LT(std::abs(got.J3 - known.J3), 1e-9);
  EXPECT_LT(std::abs(got.J4 - known.J4), 1e-9);
  EXPECT_EQ(got.J5, ToCx(*m.PrecisionPoints.GetPoint(1)));
  EXPECT_EQ(m.InputFunction.Xmax(), m.Links.GetLink(2)->Rot[9]);
  EXPECT_EQ(m.SynthesisCount, 1);

  // All rotations zero: every coefficient vanishes.
  for (int i = 2; i <= 4; ++i) m.Links.GetLink(i)->Rot.fill(0);
  EXPECT_FALSE(m.Synthesize());
}

TEST_F(MechanismTest, StepForwardAndBackReturnToTheStoredPose) {
  // Every law steps unevenly but the first; 12 steps is the whole cycle, 5 a part of it.
  for (const uint8_t law : {kLawConstantVelocity, kLawConstantAcceleration, kLawPolynomial345, kLawCycloidal}) {
    for (const int32_t out : {5, 12}) {
      SCOPED_TRACE(testing::Message() << "law " << int(law) << ", " << out << " steps");
      TMechanism m;
      const TLoop start = TLoop::Of(m);
      m.InputFunction.SetFunctionType(law);
      m.InputFunction.SetXmax(1.2);
      m.InputFunction.SetSteps(12);
      for (int32_t k = 1; k <= out; ++k) {
        ASSERT_TRUE(m.StepForward());
        EXPECT_LT(std::abs(ToCx(*m.Joints.GetJoint(5)) - start.Pose(m.InputFunction.PositionOfStep(k))->J5), 1e-12);
      }
      EXPECT_EQ(m.InputFunction.CurrentStep, out);
      EXPECT_TRUE(m.HasStoredJoints);
      // Each step back stands where the step forward stood.
      for (int32_t k = out - 1; k >= 0; --k) {
        ASSERT_TRUE(m.StepBack());
        EXPECT_EQ(m.InputFunction.CurrentStep, k);
        EXPECT_LT(std::abs(ToCx(*m.Joints.GetJoint(5)) - start.Pose(m.InputFunction.PositionOfStep(k))->J5), 1e-12)
            << k;
      }
      EXPECT_FALSE(m.StepBack());
      const TLoop back = TLoop::Of(m);
      for (const auto& [got, was] : {std::pair{back.J1, start.J1}, {back.J2, start.J2}, {back.J3, start.J3},
                                     {back.J4, start.J4}, {back.J5, start.J5}})
        EXPECT_LT(std::abs(got - was), 1e-12);
      // The pose that the next cycle keeps as the design is the start.
      ASSERT_TRUE(m.StepForward());
      EXPECT_LT(std::abs(ToCx(*m.StoredJoints.Items(2)) - start.J2), 1e-12);
      m.RestoreJoints();
    }
  }

  TMechanism m;
  const TLoop start = TLoop::Of(m);

  m.StepForward();
  m.RestoreJoints();
  EXPECT_LT(std::abs(ToCx(*m.Joints.GetJoint(2)) - start.J2), 1e-12);
  EXPECT_FALSE(m.HasStoredJoints);
  EXPECT_EQ(m.InputFunction.CurrentStep, 0);
  // The links still hold the mechanism's own joints.
  EXPECT_EQ(m.Links.GetLink(3)->Joint(3), m.Joints.GetJoint(5));
}

TEST_F(MechanismTest, UndoOptimizeDoesNothingUnlessOptimised) {
  TMechanism m;
  m.Error.Total = 3.5;
  m.Links.GetLink(2)->SavedRot.fill(1.0);
  m.UndoOptimize(nullptr, nullptr, nullptr);
  EXPECT_EQ(m.Error.Total, 3.5);
  EXPECT_EQ(m.Links.GetLink(2)->Rot[9], 0.0);
  EXPECT_EQ(m.SynthesisCount, 0);
}

std::string Written(TMechanism& m) {
  std::ostringstream out;
  m.Write(out);
  return out.str();
}

TEST_F(MechanismTest, RecordRoundTripsEveryPart) {
  TFourbar m;
  vesktest::SetExactPrecision(m);
  ASSERT_TRUE(m.Synthesize());
  m.SimulatePath(nullptr);
  m.ID = 17;
  m.Optimized = true;
  m.Name = "Fourbar seventeen";
  m.Error.Total = 0.25;
  const std::string text = Written(m);
  EXPECT_FALSE(m.IsModified());
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "0 Mechanism Type");

  TFourbar copy;
  copy.Visible = false;
  std::istringstream in(text);
  copy.Read(in);
  EXPECT_EQ(Written(copy), text);
  EXPECT_TRUE(copy.Visible);
  EXPECT_FALSE(copy.IsModified());
  EXPECT_EQ(copy.ID, 17);
  EXPECT_EQ(copy.PathPoints.Count(), m.PathPoints.Count());
  EXPECT_EQ(copy.Links.GetLink(3)->Joint(3), copy.Joints.GetJoint(5));
  EXPECT_EQ(copy.Links.InputLink, copy.Links.GetLink(2));
}

TEST_F(MechanismTest, DamagedRecordIsAReadErrorNeverACrash) {
  TFourbar m;
  m.PathPoints.Clear();
  m.Move(2, 0.2);
  const std::string text = Written(m);
  auto lines = shared::SplitTextLines(text);
  {
    auto wrong = lines;
    wrong[1] = "[Mechanisms]";
    EXPECT_EQ(vesktest::ReadError(vesktest::Lines(wrong), [](std::istream& in) { TFourbar().Read(in); }),
              "File read error in TMechanism!");
  }
  for (size_t cut = 0; cut < lines.size(); ++cut) {
    const std::vector<std::string> head(lines.begin(), lines.begin() + cut);
    const std::string error = vesktest::ReadError(vesktest::Lines(head), [](std::istream& in) { TFourbar().Read(in); });
    EXPECT_EQ(error.rfind("File read error in ", 0), 0u) << "cut after " << cut;
  }
}

TEST_F(MechanismTest, AssignAndCloneCopyIntoTheirOwnJoints) {
  TFourbar m;
  vesktest::SetExactPrecision(m);
  ASSERT_TRUE(m.Synthesize());
  m.SimulatePath(nullptr);
  m.ID = 4;
  m.Marked = true;
  auto copy = m.Clone();
  ASSERT_NE(dynamic_cast<TFourbar*>(copy.get()), nullptr);
  EXPECT_EQ(Written(*copy), Written(m));
  for (int i = 1; i <= 4; ++i)
    for (int k = 1; k <= copy->Links.GetLink(i)->JointCount(); ++k)
      EXPECT_EQ(copy->Links.GetLink(i)->Joint(k)->Owner(), &copy->Joints) << i << k;
  EXPECT_EQ(copy->Joints.Origin(), copy->Joints.GetJoint(5));
}

struct TFakeRow : TListRow {
  std::string caption;
  int32_t image = -1;
  std::vector<std::string> items;
  void SetCaption(const std::string& c) override { caption = c; }
  void SetImageIndex(int32_t i) override { image = i; }
  void SetSubItems(const std::vector<std::string>& s) override { items = s; }
};

TEST_F(MechanismTest, ListRowShowsNameImageIdAndTotal) {
  shared::CreateConvert();
  TFourbar m;
  m.UpdateListItem();  // no row bound: nothing to do
  TFakeRow row;
  m.ListItem = &row;
  m.ID = 12;
  m.Optimized = true;
  m.Error.Total = 0.125;
  m.UpdateListItem();
  EXPECT_EQ(row.caption, "Fourbar");
  EXPECT_EQ(row.image, 17);
  ASSERT_EQ(row.items.size(), 2u);
  EXPECT_EQ(row.items[0], "12");
  EXPECT_EQ(row.items[1], shared::Convert().FormatSI(0, 0.125));
}

}  // namespace

namespace {

using namespace vesk;

class MechanismDrawTest : public vesktest::TMechanismTest {};

TEST_F(MechanismDrawTest, DrawShowsPathAndPointsOutsideModeOneAndNothingWhenHidden) {
  TFourbar m;
  vesktest::SetExactPrecision(m);
  ASSERT_TRUE(m.Synthesize());
  m.SimulatePath(nullptr);
  vesktest::TSynthView plain;
  m.Links.Draw(plain.canvas);
  m.Joints.Draw(plain.canvas);

  vesktest::TSynthView modeOne;
  modeOne.canvas.SetMode(1);
  modeOne.log.clear();
  m.Draw(modeOne.canvas);
  EXPECT_EQ(modeOne.log, plain.log);

  vesktest::TSynthView full;
  m.Draw(full.canvas);
  EXPECT_GT(full.log.size(), plain.log.size() + size_t(m.PathPoints.Count()));

  AppOptions.ShowOutputLinkDrawing = true;
  vesktest::TSynthView withDrawing;
  m.Draw(withDrawing.canvas);
  AppOptions.ShowOutputLinkDrawing = false;
  EXPECT_GT(withDrawing.log.size(), full.log.size());

  m.Visible = false;
  vesktest::TSynthView hidden;
  m.Draw(hidden.canvas);
  EXPECT_TRUE(hidden.log.empty());
}

TEST_F(MechanismDrawTest, ExtentsWidenByEveryFiniteJoint) {
  TMechanism m;
  m.Joints.GetJoint(3)->Inf = true;
  shared::TComplex min(0, 0), max(0, 0);
  m.GetExtents(min, max);
  EXPECT_EQ(min.X, -0.4);
  EXPECT_EQ(min.Y, -0.25);
  EXPECT_EQ(max.X, 0.2);
  EXPECT_EQ(max.Y, 0.0);
}

// The guard on the whole curve, on paths laid by hand: a straight stroke of length 1 through 11
// control points and a circle of radius 0.2 run counter-clockwise. Each case breaks one rule
// (or keeps just inside it); the coarse path is held to 0.98 of each bound.
void FillCurve(TSpline& curve, const std::vector<Cx>& points) {
  curve.Clear();
  for (const Cx& p : points) curve.Add(std::make_unique<TPrePoint>(p.real(), p.imag()));
  curve.Recalc();
}

void LayPath(TMechanism& m, const std::vector<Cx>& path) {
  m.PathPoints.Clear();
  for (const Cx& p : path) m.PathPoints.Add(std::make_unique<TPathPoint>(p.real(), p.imag()));
}

std::vector<Cx> Stroke(double from, double to, int steps) {
  std::vector<Cx> points;
  for (int k = 0; k <= steps; ++k) points.emplace_back(from + (to - from) * k / steps, 0);
  return points;
}

// The smooth curve itself at a path's 120 steps.
std::vector<Cx> AlongCurve(const TSpline& curve) {
  std::vector<Cx> along;
  for (int i = 0; i <= 120; ++i) {
    TPrePoint point;
    curve.PointAt(point, i / 120.0);
    along.emplace_back(point.X, point.Y);
  }
  return along;
}

std::vector<Cx> Circle(double radius, int steps, double way) {
  std::vector<Cx> points;
  for (int k = 0; k <= steps; ++k)
    points.push_back(std::polar(radius, way * 2 * std::numbers::pi * k / steps));
  points.back() = points.front();
  return points;
}

TEST_F(MechanismTest, FollowsCurveHoldsThePathToTheWholeCurve) {
  TSpline line;
  FillCurve(line, Stroke(0, 1, 10));
  ASSERT_NEAR(line.CurveLength, 1.0, 1e-12);
  // A spike between the control points at 0.5 and 0.6: it strays, and adds twice its height.
  auto spike = [](double height) {
    std::vector<Cx> path = Stroke(0, 1, 100);
    path.insert(path.begin() + 56, Cx(0.555, height));
    return path;
  };
  // Across the stroke and back between samples: length grows, stray stays at the amplitude.
  auto zigzag = [](double amplitude) {
    std::vector<Cx> path;
    for (int k = 0; k <= 100; ++k) path.emplace_back(k / 100.0, k % 2 ? amplitude : 0.0);
    return path;
  };
  const struct {
    const char* what;
    std::vector<Cx> path;
    double inputTurn;
    bool follows;
  } cases[] = {
      {"the stroke", Stroke(0, 1, 100), 1.0, true},
      {"stops 0.08 short", Stroke(0, 0.92, 100), 1.0, true},
      {"stops 0.12 short", Stroke(0, 0.88, 100), 1.0, false},
      {"strays 0.2", spike(0.2), 1.0, true},
      {"strays 0.26", spike(0.26), 1.0, false},
      {"1.48 long", zigzag(0.01091), 1.0, true},
      {"1.64 long", zigzag(0.0130), 1.0, false},
      // Past one turn an input runs its path again.
      {"input turns once", Stroke(0, 1, 100), 2 * std::numbers::pi, true},
      {"input turns more than once", Stroke(0, 1, 100), 7.0, false},
  };
  TMechanism m;
  for (const auto& c : cases) {
    LayPath(m, c.path);
    m.Links.GetLink(2)->Rot[9] = c.inputTurn;
    EXPECT_EQ(m.FollowsCurve(line), c.follows) << c.what << ", path " << m.PathPoints.TotalPathLength();
  }

  // A Watt 2's rated path is run out and back by the animator: its cap is 2.4 lengths, run twice.
  TSixBarW2 watt2;
  ASSERT_TRUE(watt2.RunsOutAndBack());
  for (const auto& [amplitude, follows] : {std::pair{0.00568, true}, {0.00663, false}}) {
    LayPath(watt2, zigzag(amplitude));
    EXPECT_EQ(watt2.FollowsCurve(line), follows) << watt2.PathPoints.TotalPathLength();
  }

  // Round a loop: the curve's way, enclosing its area; the other way round encloses it negatively.
  TSpline circle;
  FillCurve(circle, Circle(0.2, 12, 1));
  ASSERT_TRUE(circle.IsClosed());
  EXPECT_NEAR(circle.LoopArea(), std::numbers::pi * 0.04, 0.002);
  m.PrecisionPoints.Closed = true;
  m.Links.GetLink(2)->Rot[9] = 5.0;
  LayPath(m, Circle(0.2, 120, 1));
  EXPECT_TRUE(m.FollowsCurve(circle));
  LayPath(m, Circle(0.2, 120, -1));
  EXPECT_FALSE(m.FollowsCurve(circle));
  // Out along the upper half and back: no area, and the lower control points missed.
  std::vector<Cx> half = Circle(0.2, 120, 1);
  for (Cx& p : half) p = Cx(p.real(), std::fabs(p.imag()));
  LayPath(m, half);
  EXPECT_FALSE(m.FollowsCurve(circle));
}

// Past a sharp turn the smooth curve swings out beyond the polygon of its control points. A path
// point a little inside the stray bound from the swing lies beyond it from the polygon: the
// stricter of the two holds, as the animator's path is held to both.
TEST_F(MechanismTest, StrayIsHeldFromTheSmoothCurveAndFromTheControlPolygon) {
  const std::vector<Cx> points = {{0, 0}, {1, 0}, {0.2, 0.1}};
  TSpline curve;
  FillCurve(curve, points);
  // The polygon's point nearest p.
  auto nearest = [&](Cx p) {
    Cx best = points[0];
    for (size_t k = 1; k < points.size(); ++k) {
      const Cx a = points[k - 1], d = points[k] - a;
      const double t = std::clamp(std::real((p - a) * std::conj(d)) / std::norm(d), 0.0, 1.0);
      if (std::abs(p - (a + t * d)) < std::abs(p - best)) best = a + t * d;
    }
    return best;
  };
  auto fromPolygon = [&](Cx p) { return std::abs(p - nearest(p)); };
  // The sample of the smooth curve farthest from the polygon, and the way out from it.
  Cx swing;
  double out = 0;
  for (int i = 1; i <= curve.Samples.Count(); ++i) {
    const Cx p(curve.Samples.Items(i)->X, curve.Samples.Items(i)->Y);
    if (fromPolygon(p) > out) {
      out = fromPolygon(p);
      swing = p;
    }
  }
  const double bound = 0.98 * TMechanism::kStrayShare * curve.CurveLength;
  ASSERT_GT(out, 0.01 * bound);
  const Cx away = (swing - nearest(swing)) / out;
  TMechanism m;
  m.Links.GetLink(2)->Rot[9] = 1.0;
  for (const auto& [reach, strays] : {std::pair{0.999 * bound, true}, {0.99 * bound - out, false}}) {
    const Cx beyond = swing + reach * away;
    ASSERT_LE(std::abs(beyond - swing), bound);
    EXPECT_EQ(fromPolygon(beyond) > bound, strays);
    LayPath(m, {points[0], points[1], beyond, points[2]});
    EXPECT_EQ(m.CurveBound(curve) == TRefusal::Stray, strays) << int(m.CurveBound(curve));
  }
}

// A small loop of a long curve: a path out to the loop's far end and back through its middle
// passes each of the loop's points within the loop's scale, yet does not run it.
TEST_F(MechanismTest, FollowsCurveRunsTheLoopsOfTheCurve) {
  const std::vector<Cx> crossing = {{0.244, -0.486},  {0.018, -0.168},  {-0.163, 0.009},  {-0.300, 0.080},
                                    {-0.390, 0.073},  {-0.436, 0.023},  {-0.436, -0.046}, {-0.390, -0.096},
                                    {-0.300, -0.103}, {-0.163, -0.032}, {0.018, 0.145},   {0.244, 0.463}};
  TSpline curve;
  FillCurve(curve, crossing);
  ASSERT_EQ(curve.Loops().size(), 1u);
  EXPECT_EQ(curve.Loops()[0].First, 3);
  EXPECT_EQ(curve.Loops()[0].Last, 10);
  // Counter-clockwise, about the area of the polygon's loop: from where sides 2-3 and 10-11
  // cross, round points 3 to 10.
  const Cx p = crossing[1], r = crossing[2] - crossing[1], q = crossing[9], d = crossing[10] - crossing[9];
  const Cx at = p + std::imag(std::conj(q - p) * d) / std::imag(std::conj(r) * d) * r;
  std::vector<Cx> polygon{at};
  for (int k = 3; k <= 10; ++k) polygon.push_back(crossing[size_t(k - 1)]);
  polygon.push_back(at);
  double twice = 0;
  for (size_t k = 1; k < polygon.size(); ++k) twice += std::imag(std::conj(polygon[k - 1]) * polygon[k]);
  EXPECT_GT(twice, 0);
  EXPECT_NEAR(curve.Loops()[0].TwiceArea, twice, 0.15 * twice);
  EXPECT_NEAR(std::abs(Cx(curve.Loops()[0].At.X, curve.Loops()[0].At.Y) - at), 0, 0.03);

  TMechanism m;
  m.PrecisionPoints.Clear();
  m.Links.GetLink(2)->Rot[9] = 1.0;
  // The curve itself, at a path's 120 steps, runs the loop.
  const std::vector<Cx> along = AlongCurve(curve);
  LayPath(m, along);
  EXPECT_TRUE(m.FollowsCurve(curve));
  EXPECT_NEAR(m.LoopShare(curve.Loops()[0], curve), 1.0, 0.05);
  EXPECT_LT(m.CurveMiss(curve), 1.0);

  // In along the lead-in, out to the loop's far end along its middle and back the same way.
  std::vector<Cx> across = {crossing[0], crossing[1]};
  for (const double x : {-0.163, -0.3, -0.436, -0.3, -0.163}) across.emplace_back(x, -0.012);
  across.push_back(crossing[10]);
  across.push_back(crossing[11]);
  LayPath(m, across);
  for (int k = 1; k <= curve.Count(); ++k)
    EXPECT_LE(m.PathPoints.DistanceFrom(*curve.GetPoint(k)), 0.98 * curve.PassTolerance(k)) << k;
  EXPECT_NEAR(m.LoopShare(curve.Loops()[0], curve), 0.0, 1e-12);
  EXPECT_FALSE(m.FollowsCurve(curve));
  EXPECT_EQ(m.CurveMiss(curve), TMechanism::kFailedMiss);

  // Run from the curve's end back to its start, the loop is run the other way round.
  LayPath(m, std::vector<Cx>(along.rbegin(), along.rend()));
  EXPECT_NEAR(m.LoopShare(curve.Loops()[0], curve), -1.0, 0.05);
  EXPECT_FALSE(m.FollowsCurve(curve));

  // A curve without a crossing has no loop to run.
  TSpline line;
  FillCurve(line, Stroke(0, 1, 10));
  EXPECT_TRUE(line.Loops().empty());
}

// An open curve that bends round two lobes without crossing itself: a wide circle passes every
// control point within a tenth of the curve's length, yet runs the left lobe the wrong way round.
// At any size of the figure.
TEST_F(MechanismTest, FollowsCurveRunsTheLobesOfTheCurveTheirWayRound) {
  const std::vector<Cx> lobes = {{0.574221, 0.571914}, {0.686715, 0.646144}, {0.766481, 0.622400},
                                 {0.799539, 0.516600}, {0.780094, 0.399671}, {0.711554, 0.350002},
                                 {0.605933, 0.400891}, {0.481744, 0.518222}, {0.360755, 0.623337},
                                 {0.264173, 0.645767}, {0.208926, 0.570476}, {0.204699, 0.447938},
                                 {0.252232, 0.360302}, {0.343194, 0.366319}};
  // Clockwise from beside the first point, a turn and a half round to beside the last.
  const Cx centre(0.5, 0.43);
  const double from = std::arg(lobes.front() - centre),
               to = std::arg(lobes.back() - centre) - 2 * std::numbers::pi;
  std::vector<Cx> circle;
  for (int i = 0; i <= 120; ++i) circle.push_back(centre + std::polar(0.21, from + (to - from) * i / 120));
  for (const double size : {0.01, 1.0, 100.0}) {
    SCOPED_TRACE("size " + std::to_string(size));
    auto scaled = [size](std::vector<Cx> points) {
      for (Cx& p : points) p *= size;
      return points;
    };
    TSpline curve;
    FillCurve(curve, scaled(lobes));
    ASSERT_EQ(curve.Lobes().size(), 2u);
    TMechanism m;
    m.PrecisionPoints.Clear();
    m.Links.GetLink(2)->Rot[9] = 1.0;

    const std::vector<Cx> along = AlongCurve(curve);
    LayPath(m, along);
    EXPECT_EQ(m.CurveBound(curve), TRefusal::None);
    for (const TCurveLobe& lobe : curve.Lobes()) EXPECT_NEAR(m.LobeShare(lobe, curve), 1.0, 0.02);
    EXPECT_LT(m.CurveMiss(curve), 1.0);

    // From the end back to the start: both lobes the other way round.
    LayPath(m, std::vector<Cx>(along.rbegin(), along.rend()));
    EXPECT_EQ(m.CurveBound(curve), TRefusal::Lobe);
    EXPECT_GT(m.CurveMiss(curve), 1.0);

    LayPath(m, scaled(circle));
    double polygon = 0;
    for (size_t k = 1; k < lobes.size(); ++k) polygon += size * std::abs(lobes[k] - lobes[k - 1]);
    for (int k = 1; k <= curve.Count(); ++k)
      EXPECT_LE(m.PathPoints.DistanceFrom(*curve.GetPoint(k)), 0.098 * polygon) << k;
    EXPECT_LT(m.LobeShare(curve.Lobes()[1], curve), 0);
    EXPECT_FALSE(m.FollowsCurve(curve));
    EXPECT_GT(m.CurveMiss(curve), 1.0);
  }
}

// The measure the generation's fit minimises: the worst of each bound's share, on the same paths.
TEST_F(MechanismTest, CurveMissIsTheWorstShareOfABound) {
  TSpline line;
  FillCurve(line, Stroke(0, 1, 10));
  std::vector<Cx> raised = Stroke(0, 1, 100);
  for (Cx& p : raised) p += Cx(0, 0.15);
  std::vector<Cx> zigzag;
  for (int k = 0; k <= 100; ++k) zigzag.emplace_back(k / 100.0, k % 2 ? 0.013 : 0.0);
  double zigzagLength = 0;
  for (size_t k = 1; k < zigzag.size(); ++k) zigzagLength += std::abs(zigzag[k] - zigzag[k - 1]);
  // Control points 0.1 apart, each to be passed within a tenth of the length.
  const struct {
    const char* what;
    std::vector<Cx> path;
    double miss;
  } cases[] = {
      {"the stroke: its length over 1.6", Stroke(0, 1, 100), 1 / 1.6},
      {"stops 0.08 short", Stroke(0, 0.92, 100), 0.8},
      {"stops 0.12 short", Stroke(0, 0.88, 100), 1.2},
      {"0.15 beside it", raised, 1.5},
      {"1.64 long", zigzag, zigzagLength / 1.6},
  };
  TMechanism m;
  for (const auto& c : cases) {
    LayPath(m, c.path);
    EXPECT_NEAR(m.CurveMiss(line), c.miss, 1e-9) << c.what;
    EXPECT_EQ(m.FollowsCurve(line), c.miss < 0.98) << c.what;
  }

  // Round a loop: the larger of the length's share and half the area over the area run.
  TSpline circle;
  FillCurve(circle, Circle(0.2, 12, 1));
  m.PrecisionPoints.Closed = true;
  const std::vector<Cx> round = Circle(0.2, 120, 1);
  double length = 0, twiceArea = 0;
  for (size_t k = 1; k < round.size(); ++k) {
    length += std::abs(round[k] - round[k - 1]);
    twiceArea += std::imag(std::conj(round[k - 1]) * round[k]);
  }
  LayPath(m, round);
  EXPECT_NEAR(m.CurveMiss(circle),
              std::max(length / (1.6 * circle.CurveLength), 0.5 / (0.5 * twiceArea / circle.LoopArea())), 1e-9);
  LayPath(m, Circle(0.2, 120, -1));
  EXPECT_EQ(m.CurveMiss(circle), TMechanism::kFailedMiss);
  LayPath(m, {});
  EXPECT_EQ(m.CurveMiss(circle), TMechanism::kFailedMiss);
}

// The curves on which the engine knows beforehand that no candidate can follow them: it says why,
// and generation makes no valid candidate there.
TEST_F(MechanismTest, CurveRefusalSaysWhyNothingCanBeFound) {
  TSpline one, spot, stroke, turns, loop;
  FillCurve(one, {Cx(0.1, 0.1)});
  FillCurve(spot, std::vector<Cx>(6, Cx(0.3, 0.2)));
  FillCurve(stroke, Stroke(0, 0.5, 6));
  FillCurve(turns, Stroke(0, 0.5, 6));
  turns.InTotal = true;
  turns.TotalIn = 1000 * std::numbers::pi / 180;
  FillCurve(loop, Circle(0.2, 12, 1));
  TSpline loopTwice;
  FillCurve(loopTwice, Circle(0.2, 12, 1));
  loopTwice.InTotal = true;
  loopTwice.TotalIn = -4 * std::numbers::pi;
  const struct {
    const char* what;
    const TSpline& curve;
    std::string fourbar, watt1;
  } cases[] = {
      {"one point", one, TMechanism::kCurveTooShort, TMechanism::kCurveTooShort},
      {"six points on one spot", spot, TMechanism::kCurveWithoutLength, TMechanism::kCurveWithoutLength},
      {"a stroke", stroke, "", ""},
      {"1000 degrees on an open curve", turns, TMechanism::kTotalInputAboveTurn,
       TMechanism::kTotalInputAboveTurn},
      {"a loop", loop, "", TSixBarW1::kClosedCurveRefusal},
      {"a loop turned twice", loopTwice, TMechanism::kClosedTotalNotATurn, TMechanism::kClosedTotalNotATurn},
  };
  for (const auto& c : cases) {
    TFourbar fourbar;
    TSixBarW1 watt1;
    EXPECT_EQ(fourbar.CurveRefusal(c.curve), c.fourbar) << c.what;
    EXPECT_EQ(watt1.CurveRefusal(c.curve), c.watt1) << c.what;
    if (c.curve.Count() < 2) continue;
    TRandom random(3);
    TRandomScope scope(random);
    for (TMechanism* m : {static_cast<TMechanism*>(&fourbar), static_cast<TMechanism*>(&watt1)}) {
      if (m->CurveRefusal(c.curve).empty()) continue;
      for (int n = 0; n < 200; ++n) {
        m->Generate(c.curve, nullptr, nullptr);
        EXPECT_FALSE(m->Error.Valid) << c.what;
      }
    }
  }
  // One turn exactly is a turn, either way round.
  turns.TotalIn = 2 * std::numbers::pi;
  EXPECT_EQ(TFourbar().CurveRefusal(turns), "");
  loopTwice.TotalIn = -2 * std::numbers::pi;
  EXPECT_EQ(TFourbar().CurveRefusal(loopTwice), "");
  loopTwice.TotalIn = 300 * std::numbers::pi / 180;
  EXPECT_EQ(TFourbar().CurveRefusal(loopTwice), TMechanism::kClosedTotalNotATurn);
}

}  // namespace
