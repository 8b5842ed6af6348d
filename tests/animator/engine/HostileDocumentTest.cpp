// Documents built to hurt the reader: records far past every bound, values that are no numbers
// or the largest doubles, a file cut off inside a record, anchors outside their links. Each is
// read up to the bounds with its warnings, solves, and saves to a text that stays the same from
// the second save on.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "animator/engine/AniMechanism.h"
#include "shared/TabLine.h"

namespace {

namespace fs = std::filesystem;
using quillon::TAniMechanism;

const fs::path kHostile = fs::path(SUITE_FIXTURES) / "hostile";

std::string SavedText(const TAniMechanism& mechanism) {
  shared::TTabLines lines;
  lines.SetFileName((kHostile / "saved.mech").string());
  mechanism.SaveToTabLines(lines);
  return lines.Text();
}

void LoadText(TAniMechanism& mechanism, const std::string& text) {
  shared::TTabLines lines;
  std::istringstream in(text);
  lines.LoadFromStream(in);
  lines.SetFileName((kHostile / "saved.mech").string());
  mechanism.LoadFromTabLines(lines);
}

struct THostileCase {
  const char* file;
  std::vector<std::string> warnings;
  int joints, links, dyads, inputs, curvePoints, areas;
};

// How the reader's warnings name a fixture.
std::string Named(const char* file) { return "\"" + (kHostile / file).string() + "\""; }

TEST(HostileDocumentTest, ReadUpToTheBoundsWithWarningsSolveAndSaveStably) {
  const std::string noDrawing = (kHostile / "a:b.dxf").string() + " does not exist!";
  const THostileCase cases[] = {
      // 300 blank lines among the links: none is a link.
      {"blank-links.mech",
       {"[Warning] 300 blank records of the links in " + Named("blank-links.mech") +
        " were dropped: lines 16, 17, 18, 19, 20 and 295 more."},
       5, 4, 1, 1, 0, 0},
      // 300 joints, each letter many times over: the last of each is read.
      {"input-joints.mech",
       {"[Warning] 274 records of " + Named("input-joints.mech") +
        " were dropped for a later one of the same name: joint A (line 5), joint B (line 6), "
        "joint C (line 7), joint D (line 8), joint E (line 9) and 269 more."},
       26, 4, 1, 26, 0, 0},
      // Blank lines: no points at the origin.
      {"curve-points.mech",
       {"[Warning] 3000 blank records of the curve in " + Named("curve-points.mech") +
        " were dropped: lines 31, 32, 33, 34, 35 and 2995 more."},
       5, 4, 1, 1, 0, 0},
      {"many-records.mech",
       {"[Warning] " + Named("many-records.mech") +
            " holds more than 26 dyads; only the first 26 were read, the rest from line 44 on was passed over.",
        "[Warning] Input A of " + Named("many-records.mech") +
            " holds more than 11 sections; only the first 11 were read, the rest from line 232 on was passed over.",
        "[Warning] 2000 blank records of the areas in " + Named("many-records.mech") +
            " were dropped: lines 830, 831, 832, 833, 834 and 1995 more."},
       5, 4, 26, 1, 0, 0},
      // 10 joint co-ordinates, 12 drawing placements and 6 values of the curve's first record
      // are taken as 0; the law's section, the curve points and the area, whose values are no
      // numbers, are dropped as values beyond the bounds are.
      {"non-finite.mech",
       {"[Warning] 1 record of " + Named("non-finite.mech") +
            " with a value that is no number was dropped: section 0 of Input A (line 21).",
        "[Warning] 3 records of " + Named("non-finite.mech") +
            " with a value that is no number were dropped: curve point 0 (line 31), curve point 1 (line 32), "
            "curve point 2 (line 33).",
        "[Warning] 1 record of " + Named("non-finite.mech") +
            " with a value that is no number was dropped: area 0 (line 36).",
        "[Warning] 28 values of " + Named("non-finite.mech") + " could not be read as numbers and were taken as 0."},
       5, 4, 1, 1, 0, 0},
      // The largest doubles: the joints' and the drawings' as 0, the law, the curve points and
      // the area dropped.
      {"huge-values.mech",
       {"[Warning] 10 values of " + Named("huge-values.mech") +
            " outside -1E6 m to 1E6 m were taken as 0: x of joint A (line 5), y of joint A (line 5), "
            "x of joint B (line 6), y of joint B (line 6), x of joint C (line 7) and 5 more.",
        "[Warning] 1 record of " + Named("huge-values.mech") +
            " outside 1E-6 s to 1E6 s was dropped: section 0 of Input A (line 21).",
        "[Warning] 8 values of " + Named("huge-values.mech") +
            " outside -1E6 m to 1E6 m were taken as 0: x offset of the drawing of link AD (line 24), "
            "y offset of the drawing of link AD (line 24), x offset of the drawing of link AB (line 25), "
            "y offset of the drawing of link AB (line 25), x offset of the drawing of link BCE (line 26) "
            "and 3 more.",
        "[Warning] 4 values of " + Named("huge-values.mech") +
            " outside -360 to 360 degrees were taken as 0: the angle of the drawing of link AD (line 24), "
            "the angle of the drawing of link AB (line 25), the angle of the drawing of link BCE (line 26), "
            "the angle of the drawing of link CD (line 27).",
        "[Warning] 2 values of " + Named("huge-values.mech") +
            " outside -360000 to 360000 degrees were taken as 0: the total input rotation of the curve "
            "(line 30), the total output rotation of the curve (line 30).",
        "[Warning] 3 records of " + Named("huge-values.mech") +
            " outside -1E6 m to 1E6 m were dropped: curve point 0 (line 31), curve point 1 (line 32), "
            "curve point 2 (line 33).",
        "[Warning] 1 record of " + Named("huge-values.mech") +
            " outside -1E6 m to 1E6 m was dropped: area 0 (line 36)."},
       5, 4, 1, 1, 0, 0},
      {"cut-off.mech",
       {"[Warning] " + Named("cut-off.mech") + " is cut short: the section \"Links\" (line 11) has no end mark.",
        "[Warning] 1 record of " + Named("cut-off.mech") +
            " is cut short; what is missing was taken as 0: link BCE (line 14)."},
       5, 3, 0, 1, 0, 0},
      {"anchors.mech", {"[Warning] " + noDrawing}, 5, 4, 1, 1, 0, 0},
  };
  for (const THostileCase& c : cases) {
    SCOPED_TRACE(c.file);
    shared::TTabLines lines;
    lines.LoadFromFile((kHostile / c.file).string());
    ASSERT_FALSE(lines.Lines.empty());
    TAniMechanism mechanism;
    enginetest::TLogCapture log;
    ASSERT_NO_THROW(mechanism.LoadFromTabLines(lines));
    EXPECT_EQ(log.sink.lines, c.warnings);
    EXPECT_EQ(mechanism.JointCount(), c.joints);
    EXPECT_EQ(mechanism.LinkCount(), c.links);
    EXPECT_EQ(mechanism.DyadCount(), c.dyads);
    EXPECT_EQ(mechanism.InputCount(), c.inputs);
    EXPECT_EQ(mechanism.Curve.PointCount(), c.curvePoints);
    EXPECT_EQ(mechanism.Areas.Count(), c.areas);
    for (int i = 0; i < mechanism.InputCount(); ++i)
      EXPECT_LE(mechanism.Input(i).Steps(), quillon::TInputFunction::kMaxSteps);

    mechanism.Calculate();
    EXPECT_GE(mechanism.Len, 0);
    EXPECT_LE(mechanism.Len, mechanism.N);

    // Save, read, save, read, save: the second and third saves are the same text.
    const std::string first = SavedText(mechanism);
    TAniMechanism second;
    LoadText(second, first);
    const std::string again = SavedText(second);
    TAniMechanism third;
    LoadText(third, again);
    EXPECT_EQ(SavedText(third), again);
    EXPECT_EQ(again, first);
  }
}

// Past the bound the curve keeps the first points and says so.
TEST(HostileDocumentTest, CurvePointsPastTheBoundAreNotRead) {
  const int bound = quillon::TSpline::kMaxPoints;
  std::string text = "[Quillon>\r\n0\r\n<Quillon]\r\n[Curve>\r\n0\t0\t0\t0\t0\t0\r\n";
  for (int i = 0; i < bound + 50; ++i) text += std::to_string(i) + "\t" + std::to_string(i % 3) + "\r\n";
  text += "<Curve]\r\n";
  TAniMechanism mechanism;
  enginetest::TLogCapture log;
  LoadText(mechanism, text);
  ASSERT_EQ(mechanism.Curve.PointCount(), bound);
  EXPECT_EQ(mechanism.Curve.Point(bound - 1).X, bound - 1);
  EXPECT_EQ(log.sink.lines,
            std::vector<std::string>{"[Warning] The curve of " + Named("saved.mech") +
                                     " holds more than 10000 points; only the first 10000 were read, the rest from "
                                     "line 10006 on was passed over."});
  TAniMechanism copy;
  LoadText(copy, SavedText(mechanism));
  EXPECT_EQ(SavedText(copy), SavedText(mechanism));
}

// The anchors: a letter outside the link is no anchor and stays no anchor through a save (an
// empty field would read as the first joint); a lower-case letter is the joint of that letter.
TEST(HostileDocumentTest, AnchorsOutsideTheirLinksStayWithoutAnchor) {
  shared::TTabLines lines;
  lines.LoadFromFile((kHostile / "anchors.mech").string());
  TAniMechanism mechanism;
  mechanism.LoadFromTabLines(lines);
  EXPECT_EQ(mechanism.Link(0).AnchorIndex, -1);  // "Q" in AD
  EXPECT_EQ(mechanism.Link(1).AnchorIndex, -1);  // "Z" in AB
  EXPECT_EQ(mechanism.Link(2).AnchorIndex, 2);   // "e" in BCE
  TAniMechanism copy;
  LoadText(copy, SavedText(mechanism));
  for (int l = 0; l < 3; ++l) EXPECT_EQ(copy.Link(l).AnchorIndex, mechanism.Link(l).AnchorIndex) << l;
  EXPECT_EQ(copy.Link(0).Drawing->FileName, (kHostile / "a:b.dxf").string());
}

}  // namespace
