// Documents read within the bounds of typed values: what lies beyond is taken as 0 or dropped with
// a warning naming the file and the record, and nothing that is no number or infinite reaches
// the solution, the tables, the report or a save; values at the bounds are kept to the byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "LogCapture.h"
#include "MechanismText.h"
#include "animator/engine/AniMechanism.h"
#include "animator/engine/PropertyGrid.h"
#include "shared/Convert.h"
#include "shared/TabLine.h"

namespace quillon {
namespace {

constexpr const char* kFile = "/tmp/bounds.mech";

// The preset four-bar with a curve through its tracer's path and an area around every joint,
// as saved, one line a record.
std::vector<std::string> FourBarWithCurveLines() {
  TAniMechanism m;
  for (const int32_t k : {0, 10, 20, 30}) {
    const TPositionRecord& p = m.Tracer->Positions[k];
    m.Curve.AddPoint({p.X, p.Y});
  }
  m.Curve.InWeight = 0.5;
  m.Curve.OutWeight = 0.5;
  m.Curve.InEnabled = m.Curve.OutEnabled = true;
  m.Curve.Rebuild();
  m.Areas.AddArea({-1, -1}, {1, 1});
  shared::TTabLines lines;
  m.SaveToTabLines(lines);
  return lines.Lines;
}

size_t LineStarting(const std::vector<std::string>& lines, const std::string& prefix) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind(prefix, 0) == 0) return i;
  ADD_FAILURE() << "no line starts with " << prefix;
  return 0;
}

// The record after the line that starts with prefix, its field replaced by value.
void SetField(std::vector<std::string>& lines, const std::string& prefix, size_t ahead, int field,
              const std::string& value) {
  std::string& line = lines[LineStarting(lines, prefix) + ahead];
  size_t start = 0;
  for (int i = 0; i < field; ++i) start = line.find('\t', start) + 1;
  const size_t end = line.find('\t', start);
  line.replace(start, end == std::string::npos ? std::string::npos : end - start, value);
}

bool Load(TAniMechanism& m, const std::vector<std::string>& text) {
  shared::TTabLines lines;
  lines.Lines = text;
  lines.FileName = kFile;
  return m.LoadFromTabLines(lines);
}

// Text that tells of a number that is none: "NAN", "INF" in any case, but not the report's
// "infinity" of a centre that lies there.
bool HoldsNoNumber(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  for (size_t at = text.find("infinity"); at != std::string::npos; at = text.find("infinity"))
    text.erase(at, 8);
  return text.find("nan") != std::string::npos || text.find("inf") != std::string::npos;
}

// Every value the solution offers the graphs and tables, at every step.
void ExpectFiniteSolution(const TAniMechanism& m) {
  for (int32_t k = 0; k <= m.N; ++k) {
    ASSERT_TRUE(std::isfinite(m.GetPathError(k))) << k;
    ASSERT_TRUE(std::isfinite(m.GetRotationError(k))) << k;
    ASSERT_TRUE(std::isfinite(m.Deviation[k].InputError)) << k;
    ASSERT_TRUE(std::isfinite(m.GetTime(k))) << k;
    ASSERT_TRUE(std::isfinite(m.GetInputValue(k))) << k;
    for (int32_t kind = 0; kind < 3; ++kind) {
      const TPositionRecord v = m.GetTracerVector(k, kind);
      ASSERT_TRUE(std::isfinite(v.X) && std::isfinite(v.Y)) << k;
      for (int32_t j = 0; j < m.JointCount(); ++j)
        ASSERT_TRUE(std::isfinite(m.GetJointValue(k, kind, j))) << k;
      for (int32_t l = 0; l < m.LinkCount(); ++l) ASSERT_TRUE(std::isfinite(m.GetLinkValue(k, kind, l))) << k;
    }
    for (const auto& joint : m.Joints)
      ASSERT_TRUE(std::isfinite(joint->Positions[k].X) && std::isfinite(joint->Positions[k].Y)) << k;
  }
  for (const double figure : {m.MaxDeviation, m.Integral, m.InputProduct, m.OutputProduct, m.CombinedError()})
    EXPECT_TRUE(std::isfinite(figure));
}

class DocumentBoundsTest : public ::testing::Test {
 protected:
  void SetUp() override { shared::CreateConvert(); }
  void TearDown() override { shared::FreeConvert(); }
};

struct TBoundCase {
  const char* name;
  // Changes the clean document's lines.
  void (*damage)(std::vector<std::string>&);
  // The value the reader keeps, or the count of what it keeps.
  double (*kept)(const TAniMechanism&);
  double expected;
};

TEST_F(DocumentBoundsTest, ValuesBeyondTheTypedBoundsReachNoSolutionTableReportOrSave) {
  const TBoundCase cases[] = {
      {"joint at the largest double",
       [](std::vector<std::string>& l) { SetField(l, "D\t", 0, 1, "1.79E308"); },
       [](const TAniMechanism& m) { return m.Joint(m.FindJoint('D')).Positions[0].X; }, 0},
      // Beyond 1.8E305 m a report's millimetres overflowed.
      {"joint at 5E305 m", [](std::vector<std::string>& l) { SetField(l, "D\t", 0, 2, "-5E305"); },
       [](const TAniMechanism& m) { return m.Joint(m.FindJoint('D')).Positions[0].Y; }, 0},
      {"curve point at -1E308 m", [](std::vector<std::string>& l) { SetField(l, "[Curve>", 3, 0, "-1E308"); },
       [](const TAniMechanism& m) { return double(m.Curve.PointCount()); }, 3},
      {"curve point turned by -1E308",
       [](std::vector<std::string>& l) { SetField(l, "[Curve>", 3, 4, "-1E308"); },
       [](const TAniMechanism& m) { return double(m.Curve.PointCount()); }, 3},
      {"curve point turned out by 1E300",
       [](std::vector<std::string>& l) { SetField(l, "[Curve>", 2, 5, "1E300"); },
       [](const TAniMechanism& m) { return double(m.Curve.PointCount()); }, 3},
      {"curve total of -1E308",
       [](std::vector<std::string>& l) {
         SetField(l, "[Curve>", 1, 1, "1");
         SetField(l, "[Curve>", 1, 2, "-1E308");
       },
       [](const TAniMechanism& m) { return m.Curve.TotalIn; }, 0},
      {"area corner at 1E308 m", [](std::vector<std::string>& l) { SetField(l, "[Areas>", 1, 2, "1E308"); },
       [](const TAniMechanism& m) { return double(m.Areas.Count()); }, 0},
      {"law turning by 1E308", [](std::vector<std::string>& l) { SetField(l, "[Input A>", 1, 2, "1E308"); },
       [](const TAniMechanism& m) { return double(m.Input(0).Count()); }, 0},
      {"law lasting 1E-300 s", [](std::vector<std::string>& l) { SetField(l, "[Input A>", 1, 1, "1E-300"); },
       [](const TAniMechanism& m) { return double(m.Input(0).Count()); }, 0},
      // Text that is no number drops its record as a value beyond the bounds does: read as 0 it
      // put a point on the x axis, far off the curve, and made a law section without motion.
      {"curve point at y NAN", [](std::vector<std::string>& l) { SetField(l, "[Curve>", 3, 1, "NAN"); },
       [](const TAniMechanism& m) { return double(m.Curve.PointCount()); }, 3},
      {"curve point at y -INF", [](std::vector<std::string>& l) { SetField(l, "[Curve>", 3, 1, "-INF"); },
       [](const TAniMechanism& m) { return double(m.Curve.PointCount()); }, 3},
      {"curve point at y 1E309", [](std::vector<std::string>& l) { SetField(l, "[Curve>", 3, 1, "1E309"); },
       [](const TAniMechanism& m) { return double(m.Curve.PointCount()); }, 3},
      {"curve point turned by nan", [](std::vector<std::string>& l) { SetField(l, "[Curve>", 2, 4, "nan"); },
       [](const TAniMechanism& m) { return double(m.Curve.PointCount()); }, 3},
      {"law turning by 1E309", [](std::vector<std::string>& l) { SetField(l, "[Input A>", 1, 2, "1E309"); },
       [](const TAniMechanism& m) { return double(m.Input(0).Count()); }, 0},
      {"law lasting abc s", [](std::vector<std::string>& l) { SetField(l, "[Input A>", 1, 1, "abc"); },
       [](const TAniMechanism& m) { return double(m.Input(0).Count()); }, 0},
      {"area corner at INF", [](std::vector<std::string>& l) { SetField(l, "[Areas>", 1, 3, "INF"); },
       [](const TAniMechanism& m) { return double(m.Areas.Count()); }, 0},
      {"drawing placed at -1E308 m",
       [](std::vector<std::string>& l) { SetField(l, "[DXF>", 2, 2, "-1E308"); },
       [](const TAniMechanism& m) { return m.Link(1).Drawing->Transform.OffsetX; }, 0},
  };
  const std::vector<std::string> clean = FourBarWithCurveLines();
  for (const TBoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> text = clean;
    c.damage(text);
    ASSERT_NE(text, clean);
    TAniMechanism m;
    enginetest::TLogCapture log;
    EXPECT_FALSE(Load(m, text));
    ASSERT_EQ(log.sink.lines.size(), 1u);
    // The warning names the file and the record's line.
    EXPECT_NE(log.sink.lines[0].find(std::string("\"") + kFile + "\""), std::string::npos)
        << log.sink.lines[0];
    EXPECT_NE(log.sink.lines[0].find("(line "), std::string::npos) << log.sink.lines[0];
    EXPECT_EQ(c.kept(m), c.expected);

    for (const int32_t steps : {90, 37}) {
      SCOPED_TRACE(steps);
      m.SetPositionCount(steps);
      m.Calculate();
      ExpectFiniteSolution(m);
    }
    TPropertyGrid grid;
    m.FillPropertiesGrid(&grid, false);
    for (int32_t r = 0; r < grid.RowCount(); ++r)
      for (int32_t col = 0; col < 3; ++col) EXPECT_FALSE(HoldsNoNumber(grid.Cell(col, r))) << r;
    for (const bool polar : {false, true}) {
      std::ostringstream report;
      m.WritePropertiesHTML(report, polar);
      m.WritePathPointsHTML(report, polar);
      m.Curve.WriteHTML(report, polar);
      m.Areas.WriteHTML(report, polar);
      EXPECT_FALSE(HoldsNoNumber(report.str()));
    }
    // Saved, the document reads back whole and saves the same again.
    const std::string saved = enginetest::Saved(m);
    EXPECT_FALSE(HoldsNoNumber(saved));
    TAniMechanism again;
    log.sink.ClearLines();
    shared::TTabLines lines;
    std::istringstream in(saved);
    lines.LoadFromStream(in);
    EXPECT_TRUE(again.LoadFromTabLines(lines));
    EXPECT_EQ(log.sink.lines, std::vector<std::string>{});
    EXPECT_EQ(enginetest::Saved(again), saved);
  }
}

// What can be typed can be read: a linkage at the ends of every typed range loads without a
// word, and saves to the very text it was read from.
TEST_F(DocumentBoundsTest, ValuesAtTheTypedBoundsAreKeptToTheByte) {
  TAniMechanism m;
  m.Joint(m.FindJoint('D')).Positions[0].X = shared::kMaxLength;
  m.Joint(m.FindJoint('C')).Positions[0].Y = -shared::kMaxLength;
  m.Curve.AddPoint({-shared::kMaxLength, shared::kMaxLength});
  m.Curve.AddPoint({shared::kMaxLength, -shared::kMaxLength});
  m.Curve.InWeight = 1;
  m.Curve.InEnabled = true;
  m.Curve.TotalOut = -shared::kMaxTravel;
  m.Curve.Point(1).In = shared::kMaxTravel;
  // As the curve editor's field takes 360000 degrees.
  m.Curve.Point(0).Out = shared::Convert().ToSI(shared::cuAngle, -360000);
  m.Curve.Rebuild();
  m.Areas.AddArea({-shared::kMaxLength, -shared::kMaxLength}, {shared::kMaxLength, shared::kMaxLength});
  m.Input(0).Clear();
  m.Input(0).AddSection(kLawConstantVelocity, shared::kMinTime, shared::kMaxTravel);
  m.Input(0).AddSection(kLawSinusoidal, shared::kMaxTime, -shared::kMaxTravel);
  m.Link(1).Drawing->Transform.SetAll(shared::kMaxLength, -shared::kMaxLength, shared::kMaxRotation, 1, 1);
  m.Link(2).Drawing->Transform.SetAll(0, 0, shared::Convert().ToSI(shared::cuAngle, -360), 1, 1);
  const std::string first = enginetest::Saved(m);

  shared::TTabLines lines;
  std::istringstream in(first);
  lines.LoadFromStream(in);
  TAniMechanism read;
  enginetest::TLogCapture log;
  EXPECT_TRUE(read.LoadFromTabLines(lines));
  EXPECT_EQ(log.sink.lines, std::vector<std::string>{});
  EXPECT_EQ(read.Curve.PointCount(), 2);
  EXPECT_EQ(read.Areas.Count(), 1);
  EXPECT_EQ(read.Input(0).Count(), 2);
  EXPECT_EQ(enginetest::Saved(read), first);
}

// Only the last joint of a letter is the one the links and the solution find; those before it
// were joints of nothing. They are dropped with one warning naming the first few; the linkage
// moves as it did, and the other letters are all read.
TEST_F(DocumentBoundsTest, JointsSharingALetterKeepTheLastOne) {
  TAniMechanism preset;
  shared::TTabLines presetLines;
  preset.SaveToTabLines(presetLines);
  std::vector<std::string> text = presetLines.Lines;
  const size_t b = LineStarting(text, "B\t");
  // 25 joints named B; the last one is the preset's.
  for (int i = 0; i < 24; ++i)
    text.insert(text.begin() + static_cast<std::ptrdiff_t>(b),
                "B\t" + std::to_string(i) + "\t1\t1\t1\t1\t0\t1\t0");
  TAniMechanism m;
  enginetest::TLogCapture log;
  EXPECT_FALSE(Load(m, text));
  const auto line = [b](size_t i) { return std::to_string(b + 1 + i); };
  EXPECT_EQ(log.sink.lines,
            std::vector<std::string>{std::string("[Warning] 24 records of \"") + kFile +
                                     "\" were dropped for a later one of the same name: joint B (line " +
                                     line(0) + "), joint B (line " + line(1) + "), joint B (line " + line(2) +
                                     "), joint B (line " + line(3) + "), joint B (line " + line(4) +
                                     ") and 19 more."});
  ASSERT_EQ(m.JointCount(), preset.JointCount());
  for (int32_t j = 0; j < m.JointCount(); ++j) {
    EXPECT_EQ(m.Joint(j).Letter, preset.Joint(j).Letter);
    EXPECT_EQ(m.Joint(j).Positions[0].X, preset.Joint(j).Positions[0].X);
  }
  m.Calculate();
  EXPECT_EQ(m.Len, preset.Len);
  EXPECT_EQ(enginetest::Saved(m), enginetest::Saved(preset));
}

// A blank record in every list of a document is dropped with one warning per list naming its
// line, and the linkage reads as it was without them: no joint " " at the origin, no nameless link
// taking the drawing of the link after it, no empty dyad, no law section refused for its duration.
TEST_F(DocumentBoundsTest, BlankRecordsOfEveryListAreDroppedNamingTheirLines) {
  std::vector<std::string> clean = FourBarWithCurveLines();
  // The coupler BCE's drawing is anchored at E: a link record more before it would take it.
  SetField(clean, "[DXF>", 3, 1, "E");
  std::vector<std::string> text = clean;
  std::vector<std::string> expected;
  const std::pair<const char*, const char*> lists[] = {{"[Joints>", "the joints"}, {"[Links>", "the links"},
                                                       {"[Dyads>", "the dyads"},   {"[Input A>", "Input A"},
                                                       {"[Curve>", "the curve"},   {"[Areas>", "the areas"}};
  for (const auto& [section, named] : lists) {
    // Before the list's first record, which for the curve is its header.
    const size_t at = LineStarting(text, section) + (std::string(section) == "[Curve>" ? 2 : 1);
    text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), " ");
    expected.push_back(std::string("[Warning] 1 blank record of ") + named + " in \"" + kFile +
                       "\" was dropped: line " + std::to_string(at + 1) + ".");
  }
  TAniMechanism m;
  enginetest::TLogCapture log;
  EXPECT_FALSE(Load(m, text));
  EXPECT_EQ(log.sink.lines, expected);
  TAniMechanism whole;
  log.sink.ClearLines();
  EXPECT_TRUE(Load(whole, clean));
  EXPECT_EQ(log.sink.lines, std::vector<std::string>{});
  EXPECT_EQ(m.Link(2).AnchorLetter(), "E");
  EXPECT_EQ(enginetest::Saved(m), enginetest::Saved(whole));
}

// Names other than letters may make more than 26 joints of different names: the first 26 are
// read, with one warning, as ever.
TEST_F(DocumentBoundsTest, MoreThan26JointsOfDifferentNamesAreReadUpToTheBound) {
  std::vector<std::string> text{"[Quillon>", "0", "<Quillon]", "[Joints>"};
  const std::string names = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
  for (const char name : names) text.push_back(std::string(1, name) + "\t1\t2");
  text.push_back("<Joints]");
  TAniMechanism m;
  enginetest::TLogCapture log;
  EXPECT_FALSE(Load(m, text));
  EXPECT_EQ(log.sink.lines,
            std::vector<std::string>{
                "[Warning] \"/tmp/bounds.mech\" holds more than 26 joints; only the first 26 were read, the rest "
                "from line 31 on was passed over."});
  ASSERT_EQ(m.JointCount(), TAniMechanism::kMaxJoints);
  EXPECT_EQ(m.Joint(25).Letter, 'Z');
}

}  // namespace
}  // namespace quillon
