// TSpline: tangents, straight and curved samples, interpolation with continuous tangents,
// PointAt and its rotation channels, point editing, and the "Curve" section.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "FixtureText.h"
#include "RecordingCanvas.h"
#include "animator/engine/Spline.h"
#include "shared/Convert.h"
#include "shared/Matrix.h"
#include "shared/RealText.h"

using quillon::TSpline;
using shared::TComplex;
using shared::TPrePoint;
using shared::TTabLines;

namespace {

// AddPoint rebuilds the curve after each point. The tests below read directions, samples,
// fractions and Length right after SetPoints, with no Rebuild call.
void SetPoints(TSpline& curve, const std::vector<TComplex>& points) {
  for (const auto& p : points) curve.AddPoint(p);
}

using enginetest::ReadFixture;

// The point order matters here: the chord runs from (0,0) to (3,4). So the expected tangent,
// sample positions and Length all follow from the vector (3,4), whose length is 5.
TEST(SplineGeometryTest, TwoPointsMakeTheStraightChord) {
  TSpline curve;
  SetPoints(curve, {{0, 0}, {3, 4}});
  // [[2, 1], [1, 2]].d = (3 chord, 3 chord): both tangents are the chord.
  EXPECT_NEAR(curve.Point(0).Direction.X, 3, 1e-14);
  EXPECT_NEAR(curve.Point(0).Direction.Y, 4, 1e-14);
  EXPECT_NEAR(curve.Point(1).Direction.X, 3, 1e-14);
  EXPECT_NEAR(curve.Point(1).Direction.Y, 4, 1e-14);
  // Each segment gives ten sample steps plus the closing sample. One segment therefore gives
  // 10·1+1 = 11 samples.
  ASSERT_EQ(curve.Samples.size(), 11u);
  // With chord tangents the Hermite basis reduces to P0 + t (P1 - P0).
  for (int j = 0; j <= 10; ++j) {
    // Sample j sits at t = j/10 on the chord, so X = 0.3j and Y = 0.4j. Its s is the arc length
    // from the first point, so it is 5·j/10 = 0.5j and not a fraction.
    EXPECT_NEAR(curve.Samples[j].X, 0.3 * j, 1e-14) << j;
    EXPECT_NEAR(curve.Samples[j].Y, 0.4 * j, 1e-14) << j;
    EXPECT_NEAR(curve.Samples[j].s, 0.5 * j, 1e-13) << j;
  }
  // Length is the whole arc length, the same value the last sample's s reaches.
  EXPECT_NEAR(curve.Length, 5, 1e-13);
  EXPECT_TRUE(curve.IsUsable());
  // Point fractions are arc length over Length. They come out as exact 0 and 1 here, so EXPECT_EQ
  // is used rather than a tolerance.
  EXPECT_EQ(curve.Point(0).s, 0);
  EXPECT_EQ(curve.Point(1).s, 1);

  TPrePoint q;
  // PointAt takes a fraction of Length, not a distance. Half of 5 is 2.5 along the chord, which is
  // (1.5, 2). The Direction it returns is normalised, (3,4)/5, and q.s keeps the fraction it was
  // given.
  curve.PointAt(0.5, q);
  EXPECT_NEAR(q.X, 1.5, 1e-14);
  EXPECT_NEAR(q.Y, 2, 1e-14);
  EXPECT_NEAR(q.Direction.X, 0.6, 1e-14);
  EXPECT_NEAR(q.Direction.Y, 0.8, 1e-14);
  EXPECT_EQ(q.s, 0.5);
}

// Three points on the x axis exercise an inner row of the tangent system: 4 on the diagonal, 1 on
// either side, and 3 times the difference of the two neighbours on the right.
TEST(SplineGeometryTest, TangentsSolveTheTridiagonalSystem) {
  TSpline curve;
  // x = 0, 1, 3: 2d0 + d1 = 3, d0 + 4d1 + d2 = 9, d1 + 2d2 = 6 give d = (0.75, 1.5, 2.25).
  SetPoints(curve, {{0, 0}, {1, 0}, {3, 0}});
  // Every Y is 0, so each right side for Y is 0 and the Y tangents solve to exactly 0.
  EXPECT_NEAR(curve.Point(0).Direction.X, 0.75, 1e-14);
  EXPECT_NEAR(curve.Point(1).Direction.X, 1.5, 1e-14);
  EXPECT_NEAR(curve.Point(2).Direction.X, 2.25, 1e-14);
  EXPECT_EQ(curve.Point(1).Direction.Y, 0);
  // Monotone along x: the samples run the x axis and Length is the span.
  EXPECT_NEAR(curve.Length, 3, 1e-14);
  // Point 1 lies at x = 1 of a span of 3, so its fraction is 1/3.
  EXPECT_NEAR(curve.Point(1).s, 1.0 / 3, 1e-14);
}

// The linear-time sweep gives the tangents of the whole system solved as a dense matrix (LU with
// pivoting), for the positions and both rotation channels, on curves of several lengths.
TEST(SplineGeometryTest, TangentsMatchTheDenseSolution) {
  // n = 2 leaves only the two end rows. At 40 points, any error carried along the sweep has many
  // rows in which to grow.
  for (const int n : {2, 3, 4, 7, 40}) {
    TSpline curve;
    // Both rotation channels are switched on so that Rebuild also solves OutTangents and
    // InTangents.
    curve.OutWeight = 1;
    curve.OutEnabled = true;
    curve.InWeight = 1;
    curve.InEnabled = true;
    for (int i = 0; i < n; ++i) {
      curve.AddPoint({i + 0.3 * std::sin(1.7 * i), std::cos(0.9 * i) * i});
      // At i = 0 both Out (0.4·0 − 0) and In (sin 0) are 0. So Rebuild forcing point 0's Out to 0
      // cannot spoil the comparison with the dense solution.
      curve.Point(i).Out = 0.4 * i * i - i;
      curve.Point(i).In = std::sin(2.3 * i);
    }
    // Out and In were set after AddPoint, so a Rebuild is needed before the channel tangents
    // reflect them.
    curve.Rebuild();
    // Builds the whole matrix: 2 on the diagonal at the two ends and 4 inside, with 1 beside. The
    // index clamp makes the end rows read 3·(v1 − v0) and 3·(v[n−1] − v[n−2]).
    auto dense = [&](auto value) {
      shared::TMatrix m(n);
      for (int i = 0; i < n; ++i) {
        m.A[i][i] = (i == 0 || i == n - 1) ? 2 : 4;
        if (i > 0) m.A[i][i - 1] = 1;
        if (i + 1 < n) m.A[i][i + 1] = 1;
        m.B[i] = 3 * (value(std::min(i + 1, n - 1)) - value(std::max(i - 1, 0)));
      }
      // Solve leaves the solution in B, which the lambda returns as the tangent vector.
      m.Solve();
      return m.B;
    };
    const auto dx = dense([&](int i) { return curve.Point(i).X; });
    const auto dy = dense([&](int i) { return curve.Point(i).Y; });
    const auto dOut = dense([&](int i) { return curve.Point(i).Out; });
    const auto dIn = dense([&](int i) { return curve.Point(i).In; });
    for (int i = 0; i < n; ++i) {
      // The tolerance is absolute, 1e-12, for every channel and every size.
      EXPECT_NEAR(curve.Point(i).Direction.X, dx[i], 1e-12) << n << " " << i;
      EXPECT_NEAR(curve.Point(i).Direction.Y, dy[i], 1e-12) << n << " " << i;
      EXPECT_NEAR(curve.OutTangents[i], dOut[i], 1e-12) << n << " " << i;
      EXPECT_NEAR(curve.InTangents[i], dIn[i], 1e-12) << n << " " << i;
    }
  }
}

// The y values go up and down, so each inner point gets its own tangent and the curvature changes
// sign.
const std::vector<TComplex> kWavy = {{0, 0}, {1, 2}, {2.5, 1.5}, {3, -1}, {5, 0.5}};

TEST(SplineGeometryTest, PassesThroughItsPointsWithContinuousTangents) {
  TSpline curve;
  SetPoints(curve, kWavy);
  const int n = curve.PointCount();
  // Four segments give 10·4 + 1 = 41 samples, and sample 10i lands on point i.
  ASSERT_EQ(curve.Samples.size(), size_t(10 * (n - 1) + 1));
  for (int i = 0; i < n; ++i) {
    TPrePoint q;
    // Evaluating at a point's own fraction must return that point exactly, up to 1e-12.
    curve.PointAt(curve.Point(i).s, q);
    EXPECT_NEAR(q.X, kWavy[i].X, 1e-12) << i;
    EXPECT_NEAR(q.Y, kWavy[i].Y, 1e-12) << i;
    EXPECT_NEAR(curve.Samples[10 * i].X, kWavy[i].X, 1e-12) << i;
    EXPECT_NEAR(curve.Samples[10 * i].Y, kWavy[i].Y, 1e-12) << i;
  }
  // Finite differences on both sides of every inner point: the first derivative with respect to
  // the segment parameter matches (and equals the solved tangent), and so does the second.
  const double h = 1e-5;
  // Calls Hermite directly, bypassing fractions. Segment k joins point k−1 to point k, which is
  // why at(i,1) and at(i+1,0) both meet at point i.
  auto at = [&](int segment, double t) {
    TPrePoint p;
    curve.Hermite(segment, t, p);
    return TComplex(p.X, p.Y);
  };
  for (int i = 1; i < n - 1; ++i) {
    // Three parameter values back from t = 1 on segment i, and three forward from t = 0 on segment
    // i+1.
    const TComplex l0 = at(i, 1), l1 = at(i, 1 - h), l2 = at(i, 1 - 2 * h);
    const TComplex r0 = at(i + 1, 0), r1 = at(i + 1, h), r2 = at(i + 1, 2 * h);
    EXPECT_NEAR(l0.X, r0.X, 1e-14);
    EXPECT_NEAR(l0.Y, r0.Y, 1e-14);
    // One-sided differences err by about h times the second derivative, hence the 1e-3 tolerance.
    // The slope in t equals Direction because the Hermite tangents are scaled per unit of segment
    // parameter.
    const double leftX = (l0.X - l1.X) / h, leftY = (l0.Y - l1.Y) / h;
    const double rightX = (r1.X - r0.X) / h, rightY = (r1.Y - r0.Y) / h;
    EXPECT_NEAR(leftX, rightX, 1e-3) << i;
    EXPECT_NEAR(leftY, rightY, 1e-3) << i;
    EXPECT_NEAR(leftX, curve.Point(i).Direction.X, 1e-3) << i;
    EXPECT_NEAR(leftY, curve.Point(i).Direction.Y, 1e-3) << i;
    // Second differences divide by h² = 1e-10, which magnifies rounding in the positions, so the
    // tolerance grows with the value's size.
    const double left2X = (l0.X - 2 * l1.X + l2.X) / (h * h), right2X = (r0.X - 2 * r1.X + r2.X) / (h * h);
    const double left2Y = (l0.Y - 2 * l1.Y + l2.Y) / (h * h), right2Y = (r0.Y - 2 * r1.Y + r2.Y) / (h * h);
    EXPECT_NEAR(left2X, right2X, 1e-3 * (1 + std::fabs(left2X))) << i;
    EXPECT_NEAR(left2Y, right2Y, 1e-3 * (1 + std::fabs(left2Y))) << i;
    // The unit tangent PointAt gives does not turn across the point.
    TPrePoint before, after;
    // A step of ±1e-9 in fraction crosses point i. The direction PointAt gives is a unit vector,
    // which the hypot check confirms.
    curve.PointAt(curve.Point(i).s - 1e-9, before);
    curve.PointAt(curve.Point(i).s + 1e-9, after);
    EXPECT_NEAR(before.Direction.X, after.Direction.X, 1e-6) << i;
    EXPECT_NEAR(before.Direction.Y, after.Direction.Y, 1e-6) << i;
    EXPECT_NEAR(std::hypot(before.Direction.X, before.Direction.Y), 1, 1e-14);
  }
  // The ends: second derivative zero.
  const TComplex e0 = at(1, 0), e1 = at(1, h), e2 = at(1, 2 * h);
  // Only the x second derivative at the start is checked.
  EXPECT_NEAR((e0.X - 2 * e1.X + e2.X) / (h * h), 0, 1e-3);
  // Fractions grow to 1 and Length is at least the polygon through the points.
  double polygon = 0;
  for (int i = 1; i < n; ++i) {
    EXPECT_GT(curve.Point(i).s, curve.Point(i - 1).s);
    polygon += std::hypot(kWavy[i].X - kWavy[i - 1].X, kWavy[i].Y - kWavy[i - 1].Y);
  }
  EXPECT_DOUBLE_EQ(curve.Point(n - 1).s, 1);
  // The straight polygon through the same points in order is the shortest path visiting them, so
  // Length cannot fall below it.
  EXPECT_GE(curve.Length, polygon);
  TPrePoint first, last;
  curve.PointAt(0, first);
  // Fractions 0 and 1 must return the first and last points.
  curve.PointAt(1, last);
  EXPECT_NEAR(first.X, 0, 1e-14);
  EXPECT_NEAR(first.Y, 0, 1e-14);
  EXPECT_NEAR(last.X, 5, 1e-12);
  EXPECT_NEAR(last.Y, 0.5, 1e-12);
}

// The last two points coincide, so segment 2 has zero length. Fraction 1 must still give (1,0) and
// a finite direction rather than a division by zero.
TEST(SplineGeometryTest, ZeroLengthSegmentUsesItsStart) {
  TSpline curve;
  SetPoints(curve, {{0, 0}, {1, 0}, {1, 0}});
  ASSERT_TRUE(curve.IsUsable());
  TPrePoint q;
  curve.PointAt(1, q);
  EXPECT_EQ(q.X, 1);
  EXPECT_EQ(q.Y, 0);
  EXPECT_TRUE(std::isfinite(q.Direction.X) && std::isfinite(q.Direction.Y));

  // Dragged onto its neighbour: length 0, unusable, and still no NaN.
  TSpline flat;
  SetPoints(flat, {{2, 1}, {2, 1}});
  // Length is exactly 0, not a tiny remainder, and PointAt still answers with the shared point
  // (2,1).
  EXPECT_EQ(flat.Length, 0);
  EXPECT_FALSE(flat.IsUsable());
  flat.PointAt(0.5, q);
  EXPECT_EQ(q.X, 2);
  EXPECT_EQ(q.Y, 1);
}

// Five points on one spot, exactly or but for the last digit of a coordinate (300 mm typed is
// 0.30000000000000004 m, 0.3 m is not): no curve, whatever the rounding leaves of its length.
// A curve of a micrometre a kilometre away still is one.
TEST(SplineGeometryTest, PointsOnOneSpotMakeNoCurve) {
  struct TCase {
    const char* what;
    std::vector<TComplex> points;
    bool usable;
  };
  const double x = 0.3, y = -0.25;
  // The next double above 0.3, one unit in the last place away.
  const double ulp = std::nextafter(x, 1.0);
  // The last case spans 2 µm at x = 1000. Doubles there are about 1.1e-13 apart, far finer than
  // the span, and the case expects a usable curve.
  const TCase cases[] = {
      {"identical", {{x, y}, {x, y}, {x, y}, {x, y}, {x, y}}, false},
      {"a digit apart", {{x, y}, {ulp, y}, {x, y}, {ulp, y}, {x, y}}, false},
      {"300 mm typed", {{0.3, 0.1}, {300 * 0.001, 0.1}, {0.3, 0.1}}, false},
      {"a micrometre at a kilometre", {{1000, 0}, {1000 + 1e-6, 0}, {1000 + 2e-6, 0}}, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TSpline curve;
    SetPoints(curve, c.points);
    // Printing Length shows what rounding left when a case fails.
    EXPECT_EQ(curve.IsUsable(), c.usable) << "length " << curve.Length;
  }
}

// With InTotal the In value grows in proportion to the fraction: 0.5·3 = 1.5. Out does likewise:
// 0.5·(−2) = −1.
TEST(SplineChannelTest, TotalsGrowInProportionAndChannelsInterpolate) {
  TSpline curve;
  SetPoints(curve, {{0, 0}, {2, 0}});
  curve.InTotal = true;
  curve.TotalIn = 3;
  curve.OutTotal = true;
  curve.TotalOut = -2;
  TPrePoint q;
  curve.PointAt(0.5, q);
  EXPECT_EQ(q.In, 1.5);
  EXPECT_EQ(q.Out, -1);

  // An enabled channel's spline value replaces the proportional one; point 0 is forced to 0.
  curve.OutEnabled = true;
  // Rebuild resets point 0 from 5 to 0, so the channel runs 0→1. With two points both tangents
  // equal the difference, so the value is linear: 0.25 at fraction 0.25, while In stays
  // proportional at 0.25·3 = 0.75.
  curve.Point(0).Out = 5;
  curve.Point(1).Out = 1;
  curve.Rebuild();
  EXPECT_EQ(curve.Point(0).Out, 0);
  curve.PointAt(0.25, q);
  EXPECT_NEAR(q.Out, 0.25, 1e-15);
  EXPECT_EQ(q.In, 0.75);
}

// Points appended with NewPoint have no channel tangents until the next Rebuild: evaluating the
// curve before that reads none past the solved ones (it crashed on a curve never rebuilt).
TEST(SplineChannelTest, PointsNotYetRebuiltHaveNoChannelTangents) {
  TSpline curve;
  curve.OutEnabled = true;
  curve.InEnabled = true;
  for (double x : {0.0, 2.0}) {
    // NewPoint returns the new index. The point is filled through the reference, which does not
    // rebuild.
    TPrePoint& p = curve.Point(curve.NewPoint());
    p.SetXY(x, 0);
    p.Out = x;
    p.In = -x;
  }
  TPrePoint q;
  // Segment 1 joins points 0 and 1. No channel tangents have been solved yet.
  curve.Hermite(1, 0.5, q);
  EXPECT_EQ(q.Out, 1) << "the mean of the two ends without tangents";
  EXPECT_EQ(q.In, -1);

  // After Rebuild, a third point appended by NewPoint lies beyond the solved channel tangents.
  // Segment 2 must evaluate without reading past them.
  curve.Rebuild();
  ASSERT_TRUE(curve.IsUsable());
  curve.Point(curve.NewPoint()).SetXY(5, 5);
  curve.Hermite(2, 0.5, q);
  EXPECT_TRUE(std::isfinite(q.Out) && std::isfinite(q.In));
  curve.PointAt(1, q);
  // Samples and Length still describe the two-point curve, so fraction 1 is the old end (2,0).
  EXPECT_EQ(q.X, 2) << "the new point joins the curve only at the next Rebuild";
}

TEST(SplineEditTest, AddDeleteMoveAndSelect) {
  TSpline curve;
  SetPoints(curve, {{0, 0}, {1, 0}, {2, 1}});
  EXPECT_EQ(curve.LastSelected(), 2) << "the newest point is the only selected one";
  EXPECT_FALSE(curve.Point(0).Selected);
  EXPECT_TRUE(curve.Modified);
  // ChangeStamp is only checked to lie in a range and to change after a move, never for a
  // particular value.
  const int32_t stamp = curve.ChangeStamp;
  EXPECT_GE(stamp, 0);
  EXPECT_LE(stamp, 12345677);

  // Only point 2 is selected, so only its Y moves, from 1 to 2.
  curve.MoveSelected(0, 1);
  EXPECT_EQ(curve.Point(2).Y, 2);
  EXPECT_NE(curve.ChangeStamp, stamp);

  curve.Point(0).Selected = true;
  // Points 0 and 2 are deleted. The remaining point is renumbered Id 0, and one point yields no
  // samples and is unusable.
  curve.DeleteSelected();
  ASSERT_EQ(curve.PointCount(), 1);
  EXPECT_EQ(curve.Point(0).X, 1);
  EXPECT_EQ(curve.Point(0).Id, 0);
  EXPECT_TRUE(curve.Samples.empty());
  EXPECT_FALSE(curve.IsUsable());

  // min and max start at (9,9). An expected max of (4,3) proves GetExtents overwrites them rather
  // than widening them.
  TComplex min(9, 9), max(9, 9);
  // Two points join the one left, giving three, with Ids renumbered 0 to 2.
  SetPoints(curve, {{-1, 3}, {4, -2}});
  curve.GetExtents(min, max);
  EXPECT_EQ(min.X, -1);
  EXPECT_EQ(min.Y, -2);
  EXPECT_EQ(max.X, 4);
  EXPECT_EQ(max.Y, 3);
  for (int i = 0; i < curve.PointCount(); ++i) EXPECT_EQ(curve.Point(i).Id, i);

  // An index past the end deletes nothing.
  curve.DeletePoint(7);
  EXPECT_EQ(curve.PointCount(), 3);
}

TEST(SplineEditTest, HitTestSelectsTheLowestIndexOnly) {
  TSpline curve;
  SetPoints(curve, {{0, 0}, {5, 5}, {0.05, 0}});
  // The test point lies within the 0.1 radius of both point 0 (0.02 away) and point 2 (0.03 away),
  // yet only point 0 becomes selected.
  EXPECT_TRUE(curve.HitTest(TComplex(0.02, 0), false, 0.1));
  EXPECT_EQ(curve.LastSelected(), 0);
  EXPECT_FALSE(curve.Point(2).Selected);

  // With extend true a hit adds to the selection instead of replacing it.
  EXPECT_TRUE(curve.HitTest(TComplex(5, 5), true, 0.1));
  EXPECT_TRUE(curve.Point(0).Selected) << "extend keeps the earlier selection";
  EXPECT_TRUE(curve.Point(1).Selected);

  // A miss without extend clears the selection, so LastSelected is −1.
  EXPECT_FALSE(curve.HitTest(TComplex(3, 0), false, 0.1));
  EXPECT_EQ(curve.LastSelected(), -1);
}

TEST(SplineEditTest, HiddenCurveIgnoresEditing) {
  TSpline curve;
  SetPoints(curve, {{0, 0}, {1, 0}});
  curve.Visible = false;
  curve.AddPoint(TComplex(2, 2));
  EXPECT_EQ(curve.PointCount(), 2);
  // Point 1 is selected, having been added last, yet the hidden curve does not move it.
  curve.MoveSelected(1, 1);
  EXPECT_EQ(curve.Point(1).X, 1);
  curve.DeleteSelected();
  EXPECT_EQ(curve.PointCount(), 2);
  EXPECT_FALSE(curve.HitTest(TComplex(1, 0), true, 0.1));
  EXPECT_EQ(curve.LastSelected(), -1) << "a hidden curve drops its selection";
}

TEST(SplineRecordTest, NoPointsNoSectionAndMissingSectionGivesDefaults) {
  TTabLines lines;
  TSpline curve;
  curve.Name = "Curve";
  curve.InWeight = 0.5;
  // With no points the writer emits nothing, not even empty section markers.
  curve.WriteTabLines(lines);
  EXPECT_TRUE(lines.Lines.empty());

  // Only an "Other" section is present. Reading finds no "Curve" section, so points are cleared
  // and every setting checked below takes its default, whatever was set before.
  lines.Lines = {"[Other>", "1\t2", "<Other]"};
  SetPoints(curve, {{0, 0}, {1, 1}});
  curve.OutEnabled = true;
  curve.Visible = false;
  curve.ReadTabLines(lines);
  EXPECT_EQ(curve.PointCount(), 0);
  EXPECT_FALSE(curve.OutEnabled);
  EXPECT_EQ(curve.InWeight, 0);
  EXPECT_EQ(curve.TotalIn, 1.0);
  EXPECT_TRUE(curve.PosEnabled);
  EXPECT_EQ(curve.PosWeight, 1.0);
  EXPECT_TRUE(curve.Visible);
}

// Writes the curve that the fixture was made from: values typed in millimetres and degrees.
TSpline ProgramCurve() {
  TSpline curve;
  curve.Name = "Curve";
  // The written fixture holds text produced from exactly these literals. Changing one, for example
  // to std::numbers::pi, changes the expected bytes.
  const double mm = 0.001, deg = 3.14159265358979 / 180;
  SetPoints(curve,
            {{12.3 * mm, 45.6 * mm}, {78.9 * mm, 10.1 * mm}, {-33.3 * mm, -7.7 * mm}, {5 * mm, 99.9 * mm}});
  curve.OutWeight = 0.2;
  curve.OutEnabled = true;
  curve.InWeight = 0.5;
  curve.InEnabled = true;
  curve.InTotal = true;
  curve.TotalIn = 6.28318530717959;
  // Point 0's Out and In stay 0.
  curve.Point(1).Out = 30 * deg;
  curve.Point(2).Out = 45 * deg;
  curve.Point(3).Out = 10 * deg;
  curve.Point(2).In = 180 * deg;
  curve.Point(3).In = 270 * deg;
  curve.Rebuild();
  return curve;
}

TEST(SplineRecordTest, WrittenCurveRoundTripsByteForByte) {
  const std::string fixture = ReadFixture("curve.txt");
  ASSERT_FALSE(fixture.empty());
  TTabLines written;
  ProgramCurve().WriteTabLines(written);
  // The writer's text must match the fixture byte for byte.
  EXPECT_EQ(written.Text(), fixture) << "the writer's layout changed";

  TTabLines lines;
  std::istringstream in(fixture);
  lines.LoadFromStream(in);
  TSpline curve;
  curve.Name = "Curve";
  // Reading needs Name set, since the section is looked up by it.
  curve.ReadTabLines(lines);
  ASSERT_EQ(curve.PointCount(), 4);
  EXPECT_TRUE(curve.InEnabled);
  EXPECT_TRUE(curve.OutEnabled);
  EXPECT_TRUE(curve.InTotal);
  EXPECT_FALSE(curve.OutTotal);
  EXPECT_EQ(curve.LastSelected(), -1);
  EXPECT_TRUE(curve.IsUsable());
  TTabLines again;
  curve.WriteTabLines(again);
  // Text read and written again must reproduce the fixture unchanged.
  EXPECT_EQ(again.Text(), fixture);
}

// The record's tangents and arc-length fractions, worked out without keeping samples, are those the
// read solved with its samples from the same coordinates: a wavy curve of 200 points with both
// rotation channels, its directions and fractions written as the curve in memory holds them.
TEST(SplineRecordTest, WrittenFractionsAreThoseTheReadSolved) {
  TTabLines lines;
  lines.Lines = {"[Curve>", "0.5\t0\t1\t2\t0\t1"};
  for (int k = 0; k < 200; ++k) {
    // y is rounded to four decimals before formatting.
    const double x = 0.01 * k, y = std::round(1e4 * std::sin(0.37 * k) * (1 + 0.01 * k)) / 1e4;
    // Field order per record: X, Y, the two direction fields, In, Out, fraction. Direction is
    // written as 0 and the fraction as 0, and the read recomputes both.
    lines.Lines.push_back(shared::FormatReal(x) + "\t" + shared::FormatReal(y) + "\t0\t0\t" +
                          shared::FormatReal(0.1 * k) + "\t" + shared::FormatReal(-0.05 * k) + "\t0");
  }
  lines.Lines.push_back("<Curve]");
  TSpline curve;
  curve.Name = "Curve";
  curve.ReadTabLines(lines);
  ASSERT_EQ(curve.PointCount(), 200);
  ASSERT_TRUE(curve.InEnabled && curve.OutEnabled);
  // 199 segments give 10·199 + 1 samples.
  ASSERT_EQ(curve.Samples.size(), 10u * 199 + 1);
  TTabLines written;
  curve.WriteTabLines(written);
  // 203 lines: the opening marker, the header, 200 records and the closing marker.
  ASSERT_EQ(written.Lines.size(), 203u);
  for (int k = 0; k < 200; ++k) {
    std::vector<std::string> fields;
    // Record k follows the opening marker and the header, so it is line k+2.
    std::stringstream record(written.Lines[static_cast<size_t>(k) + 2]);
    for (std::string field; std::getline(record, field, '\t');) fields.push_back(field);
    const TPrePoint& p = curve.Point(k);
    ASSERT_EQ(fields, std::vector<std::string>({shared::FormatReal(p.X), shared::FormatReal(p.Y),
                                                shared::FormatReal(p.Direction.X), shared::FormatReal(p.Direction.Y),
                                                shared::FormatReal(p.In), shared::FormatReal(p.Out),
                                                shared::FormatReal(p.s)}))
        << k;
    // Every tenth sample lies on a point and holds its arc length.
    ASSERT_EQ(curve.Samples[10 * static_cast<size_t>(k)].s / curve.Length, k == 0 ? 0.0 : p.s) << k;
  }
}

TEST(SplineRecordTest, HandMadeCurveGetsDirectionsAndLengths) {
  TTabLines lines;
  // Section markers differ in case from Name and still match. The header has six fields, and the
  // two records differ in length.
  lines.Lines = {"[curve>", "0\t1\t0\t0\t0\t1", "0\t0\t0\t0\t0\t0\t0.4", "3\t4\t9\t9\t9\t0.7\t0.2",
                 "<CURVE]"};
  TSpline curve;
  curve.Name = "Curve";
  curve.ReadTabLines(lines);
  ASSERT_EQ(curve.PointCount(), 2);
  EXPECT_FALSE(curve.InEnabled);
  EXPECT_FALSE(curve.OutEnabled);
  EXPECT_TRUE(curve.InTotal);
  EXPECT_EQ(curve.TotalIn, 0);
  EXPECT_EQ(curve.TotalOut, 1);
  // The direction 9,9 read from the file is replaced by the solved chord (3,4).
  EXPECT_NEAR(curve.Point(1).Direction.X, 3, 1e-14);
  EXPECT_NEAR(curve.Point(1).Direction.Y, 4, 1e-14);
  EXPECT_EQ(curve.Point(1).s, 1);
  EXPECT_EQ(curve.Point(0).s, 0) << "the fraction read from the file is recomputed";
  EXPECT_EQ(curve.Samples[0].s, 0) << "samples hold the arc length from the first point";
  EXPECT_NEAR(curve.Length, 5, 1e-13);
  EXPECT_EQ(curve.Point(1).Out, 0.7) << "the value is kept while its channel is off";
}

}  // namespace

namespace {

// TRecordingView supplies box and canvas, and logs every drawing call as a text line that the
// tests match.
struct SplineDrawTest : testing::Test, enginetest::TRecordingView {};

// Points 0.4 apart are drawn 100 pixels apart, from 200 to 300, with the first point at (200,150).
// Each of the ten sample steps is therefore 10 pixels.
TEST_F(SplineDrawTest, SamplesMarkersLabelsAndRotationLines) {
  TSpline curve;
  SetPoints(curve, {{0, 0}, {0.4, 0}});
  curve.OutEnabled = true;
  curve.InEnabled = true;
  curve.Point(1).Out = std::numbers::pi / 2;
  curve.Point(1).In = std::numbers::pi;
  curve.Rebuild();
  box.Screen.Log.clear();
  curve.Draw(canvas);
  const auto& s = box.Screen;
  std::vector<std::string> polyline = {"Pen 808000 1 0", "Brush F0F0F0 1", "M 200,150"};
  // Builds the polyline M 200,150 followed by L 210,150 through L 300,150.
  for (int j = 1; j <= 10; ++j) polyline.push_back("L " + std::to_string(200 + 10 * j) + ",150");
  EXPECT_TRUE(s.Logged(polyline));
  EXPECT_TRUE(s.Logged({"L 300,150",
                        // point 0: marker of half size 3, label 8 pixels up and left, rotations 0
                        "Pen 808000 1 0", "M 197,147", "L 203,147", "L 203,153", "L 197,153", "L 197,147",
                        "Text 184,132 0", "Pen 0 1 0", "M 200,150", "L 236,150", "Pen FF0000 1 0",
                        "M 200,150", "L 224,150",
                        // point 1, the selected one: output up, input to the left
                        "Pen FF00 1 0", "M 297,147", "Text 284,132 1", "Pen 0 1 0", "M 300,150", "L 300,114",
                        "Pen FF0000 1 0", "M 300,150", "L 276,150"}));
}

TEST_F(SplineDrawTest, HiddenOrEmptyCurveDrawsNothing) {
  TSpline curve;
  box.Screen.Log.clear();
  // A curve without points logs no call at all.
  curve.Draw(canvas);
  EXPECT_TRUE(box.Screen.Log.empty());
  SetPoints(curve, {{0, 0}});
  curve.Draw(canvas);
  EXPECT_EQ(box.Screen.CountOf("Text"), 1) << "a single point still shows its marker and number";
  // A single point gives no polyline. The four L lines close the square marker.
  EXPECT_EQ(box.Screen.CountOf("L "), 4);
  box.Screen.Log.clear();
  curve.Visible = false;
  curve.Draw(canvas);
  EXPECT_TRUE(box.Screen.Log.empty());
}

TEST(SplineReportTest, TableInDisplayUnits) {
  // CreateConvert must precede Convert() and is paired with FreeConvert at the end. The
  // expectations use the same labels and formats, so any display unit works.
  shared::CreateConvert();
  const shared::TConvert& convert = shared::Convert();
  TSpline curve;
  curve.Name = "Curve";
  // Only the Out channel is enabled, so the Input column shows "-".
  SetPoints(curve, {{0.003, 0.004}, {0.01, 0}});
  curve.OutEnabled = true;
  curve.Point(1).Out = 0.5;
  curve.Rebuild();
  std::ostringstream cartesian, polar;
  curve.WriteHTML(cartesian, false);
  curve.WriteHTML(polar, true);
  const std::string mm = convert.UnitLabel(shared::cuLength), deg = convert.UnitLabel(shared::cuAngle);
  auto length = [&](double v) { return convert.FormatSI(shared::cuLength, v); };
  auto angle = [&](double v) { return convert.FormatSI(shared::cuAngle, v); };
  const std::string head =
      "<table border=\"1\" bordercolor=\"#000000\" width=\"100%\">\r\n"
      "    <tr><td colspan=\"5\" bgcolor=\"#FFFFCC\" width=\"100%\"><font face=\"Arial\" "
      "size=\"4\">Curve</font></td></tr>\r\n"
      "    <tr>\r\n"
      "        <td width=\"8%\">Nr.</td>\r\n";
  const std::string rotations = "        <td width=\"23%\">Output Rotation " + deg + "</td>\r\n" +
                                "        <td width=\"23%\">Input Rotation " + deg + "</td>\r\n" +
                                "    </tr>\r\n";
  // Point 0's Out is forced to 0 by Rebuild, hence angle(0). Point 1 shows 0.5 rad in display
  // units.
  EXPECT_EQ(cartesian.str(),
            head + "        <td width=\"23%\">x " + mm + "</td>\r\n" + "        <td width=\"23%\">y " + mm +
                "</td>\r\n" + rotations + "    <tr>\r\n        <td>0</td>\r\n        <td>" + length(0.003) +
                "</td>\r\n        <td>" + length(0.004) + "</td>\r\n<td>" + angle(0) +
                "</td>\r\n<td>-</td>\r\n    </tr>\r\n" + "    <tr>\r\n        <td>1</td>\r\n        <td>" +
                length(0.01) + "</td>\r\n        <td>" + length(0) + "</td>\r\n<td>" + angle(0.5) +
                "</td>\r\n<td>-</td>\r\n    </tr>\r\n</table>\r\n<p></p>\r\n");
  // The polar table swaps the x and y columns for R and Angle.
  EXPECT_NE(polar.str().find("<td width=\"23%\">R " + mm + "</td>"), std::string::npos);
  EXPECT_NE(polar.str().find("<td width=\"23%\">Angle " + deg + "</td>"), std::string::npos);
  // Point 0 at (3, 4) mm: 5 mm at atan2(4, 3).
  EXPECT_NE(polar.str().find("        <td>" + length(0.005) + "</td>\r\n        <td>" +
                             angle(std::atan2(0.004, 0.003)) + "</td>"),
            std::string::npos);
  shared::FreeConvert();
}

}  // namespace
