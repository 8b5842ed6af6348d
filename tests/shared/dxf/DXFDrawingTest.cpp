// Whole drawings: unit scale from the header and its reset between loads, filters, placement,
// the synthesis program's profile, and files that are cut off or malformed.
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>

#include "DXFFixtures.h"
#include "shared/dxf/DXFDrawing.h"
#include "tests/shared/CommaLocale.h"
#include "tests/shared/TestFiles.h"

namespace {

using namespace shared;
using namespace dxftest;
using enginetest::TRecordingView;

// A line of 1000 file units: read as millimetres its stored length is 1, and under an inch header
// it is 25.4, which the first test checks.
const std::string kLine = Pairs({{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1000"}, {21, "0"}});

// Only valid when item i is a TDXFLine; the length is the modulus of the difference of its two end
// points, taken as complex numbers.
double LineLength(const TDXFDrawing& drawing, int i = 0) {
  const auto& line = static_cast<const TDXFLine&>(*drawing.Items(i));
  TComplex d;
  d.Sub(line.Points[1], line.Points[0]);
  return d.Abs();
}

// One drawing object is loaded four times, so each load has to reset the header and unit scale
// rather than keep what the previous file set.
TEST(DXFDrawingTest, UnitScaleComesFromEachFilesHeader) {
  TDXFDrawing drawing;
  drawing.LoadFromString(EntitiesOnly(kLine));
  EXPECT_DOUBLE_EQ(LineLength(drawing), 1) << "millimetres without a header";
  drawing.LoadFromString(InchHeader() + EntitiesOnly(kLine));
  EXPECT_DOUBLE_EQ(LineLength(drawing), 25.4);
  EXPECT_DOUBLE_EQ(drawing.Header.DimGlobals.DimAltF, 25.4);
  drawing.LoadFromString(EntitiesOnly(kLine));
  EXPECT_DOUBLE_EQ(LineLength(drawing), 1) << "an inch drawing does not scale the next one";
  // After a millimetre load DimAltF is 1/25.4, the inverse of the inch case, and not the 25.4 left
  // over from the load before.
  EXPECT_DOUBLE_EQ(drawing.Header.DimGlobals.DimAltF, 1 / 25.4);
  // $DIMALTF 0.5 is below 1 and so means millimetres, and the later lower-case "$dimaltf" with
  // 25.4 is not taken as the same variable; the other header values are still read.
  drawing.LoadFromString(
      Section("HEADER", Pairs({{9, "$ACADVER"}, {1, "AC1015"}, {9, "$DIMALTF"}, {40, "0.5"}, {9, "$ANGDIR"},
                               {70, "1"}, {9, "$DIMALTD"}, {70, "4"}, {9, "$dimaltf"}, {40, "25.4"}})) +
      EntitiesOnly(kLine));
  EXPECT_DOUBLE_EQ(LineLength(drawing), 1) << "a factor below 1 is millimetres; names are case-sensitive";
  EXPECT_EQ(drawing.Header.Version, "AC1015");
  EXPECT_EQ(drawing.Header.AngleDirection, 1);
  EXPECT_EQ(drawing.Header.DimGlobals.DimAltD, 4);
}

// Under a desktop locale with a decimal comma the load log still writes numbers as the file does.
TEST(DXFDrawingTest, TheLogWritesDecimalPointsWhateverTheLocale) {
  // The comma locale holds for the lifetime of this object, and the assertion ends the test if no
  // such locale could be set up.
  const testsupport::TCommaLocale comma;
  ASSERT_TRUE(comma.Active()) << "no German locale could be made (localedef, package locales)";
  TDXFDrawing drawing;
  std::vector<std::string> log;
  // The log is a caller-owned vector that the drawing appends its lines to.
  drawing.Log = &log;
  drawing.LoadFromString(
      Section("HEADER", Pairs({{9, "$ANGBASE"}, {50, "22.5"}, {9, "$DIMALTF"}, {40, "0.5"}})) +
      EntitiesOnly(kLine));
  EXPECT_NE(std::find(log.begin(), log.end(), "$ANGBASE = 22.5"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "$DIMALTF = 0.5"), log.end());
}

// The text holds one block B with one line, plus three entities: two lines and a HATCH. Loading it
// twice must give 3 and 1, not 6 and 2.
TEST(DXFDrawingTest, LoadingAgainReplacesAndLeavesNothingCurrent) {
  TDXFDrawing drawing;
  std::vector<std::string> log;
  drawing.Log = &log;
  const std::string text = Section("BLOCKS", Pairs({{0, "BLOCK"}, {2, "B"}}) + kLine + Pairs({{0, "ENDBLK"}})) +
                           EntitiesOnly(kLine + kLine + Pairs({{0, "HATCH"}}));
  drawing.LoadFromString(text);
  drawing.LoadFromString(text);
  EXPECT_EQ(drawing.Count(), 3);
  EXPECT_EQ(drawing.Blocks.Count(), 1);
  EXPECT_EQ(drawing.Items(2)->Name, "HATCH");
  EXPECT_EQ(drawing.Current(), nullptr);
  EXPECT_EQ(drawing.Blocks.Current(), nullptr);
  // A block is itself a list of its entities, so its own current item is checked as well.
  EXPECT_EQ(static_cast<TGeneralList*>(drawing.Blocks.Items(0))->Current(), nullptr);
  EXPECT_EQ(drawing.Items(0)->Id, 1) << "ids start again";
  // Nothing current: every entity draws in its own colour, never lime.
  TRecordingView view;
  drawing.Draw(view.canvas);
  EXPECT_EQ(view.box.Screen.CountOf("Pen FF00 "), 0);
  EXPECT_NE(std::find(log.begin(), log.end(), "Nr of Entities = 3"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "Nr of Blocks = 1"), log.end());
  // Without any header the load still logs DimAltF as 1/25.4 and writes it with a decimal point.
  EXPECT_NE(std::find(log.begin(), log.end(), "$DIMALTF = 0.0393700787401575"), log.end());
}

// The POINT sits at (1, 0) after scaling; the DIMENSION has flag 70 = 1; TEXT and MTEXT give one
// text each.
TEST(DXFDrawingTest, FiltersPlacementAndPose) {
  const std::string text = EntitiesOnly(
      Pairs({{0, "POINT"}, {10, "1000"}, {20, "0"}, {0, "DIMENSION"}, {10, "0"}, {20, "0"}, {70, "1"},
             {0, "TEXT"}, {1, "T"}, {0, "MTEXT"}, {1, "M"}}));
  TDXFDrawing drawing;
  EXPECT_FALSE(drawing.ShowDimensions);
  EXPECT_TRUE(drawing.ShowText);
  drawing.LoadFromString(text);
  EXPECT_EQ(drawing.Count(), 4);
  TRecordingView view;
  view.log.clear();
  drawing.Draw(view.canvas);
  EXPECT_EQ(view.box.Screen.CountOf("Text "), 2) << "dimensions are left out, text shown";
  drawing.ShowText = false;
  drawing.ShowDimensions = true;
  view.log.clear();
  drawing.Draw(view.canvas);
  // With ShowText off, the TEXT and MTEXT drop out, and the seven texts left all come from the
  // dimension.
  EXPECT_EQ(view.box.Screen.CountOf("Text "), 7) << "the dimension's seven point labels";

  // The point (1, 0): its own placement first, then the pose.
  drawing.ShowDimensions = false;
  view.log.clear();
  // The turn by a quarter comes before the shift: (1, 0) turned becomes (0, 1), and moved by (1,
  // 0) that is (1, 1). Its x pixel is 200 + 250 · 1 = 450, and the marker starts one pixel to the
  // left at 449.
  drawing.DrawAt(view.canvas, 1, 0, std::numbers::pi / 2);
  // Marker 5 of half-size 1 around the pixel of (1, 1).
  EXPECT_TRUE(view.box.Screen.Logged({"M 449,-101"})) << view.log[1];
  // From here on the drawing's own transform moves the point to (1, 0.5), which the logged y of 24
  // reflects; DrawPlaced applies only that transform.
  drawing.Transform.SetAll(0, 0.5, 0, 1, 1);
  view.log.clear();
  drawing.DrawPlaced(view.canvas);
  EXPECT_TRUE(view.box.Screen.Logged({"M 449,24"}));
  view.log.clear();
  // The pose now acts on the already placed point: (1, 0.5) becomes (-0.5, 1), so x = 200 − 125 =
  // 75, and the move goes to 74.
  drawing.DrawAt(view.canvas, 0, 0, std::numbers::pi / 2);
  EXPECT_TRUE(view.box.Screen.Logged({"M 74,-101"})) << "(1, 0.5) turned a quarter: (-0.5, 1)";
}

// The block B line is inserted at y = 400, which is 0.4 after scaling. The colour-62 line, the
// aligned TEXT and a bare DIMENSION exercise the profile's pens and filters.
TEST(DXFDrawingTest, SynthesisProfile) {
  const std::string text =
      Section("BLOCKS", Pairs({{0, "BLOCK"}, {2, "B"}}) + kLine + Pairs({{0, "ENDBLK"}})) +
      EntitiesOnly(Pairs({{0, "LINE"}, {62, "1"}, {10, "0"}, {20, "0"}, {11, "400"}, {21, "0"}, {0, "TEXT"},
                          {1, "T"}, {72, "1"}, {11, "100"}, {21, "100"}, {0, "DIMENSION"}}) +
                   Pairs({{0, "INSERT"}, {2, "B"}, {10, "0"}, {20, "400"}}));
  // The profile turns both display flags off from the start.
  TDXFDrawing drawing(TDXFProfile::Synthesis());
  EXPECT_FALSE(drawing.ShowDimensions);
  EXPECT_FALSE(drawing.ShowText);
  drawing.LoadFromString(text);
  TRecordingView view;
  view.log.clear();
  drawing.Draw(view.canvas);
  // The line with colour 1 is not drawn with pen FF, and pen C0C0C0 appears instead.
  EXPECT_EQ(view.box.Screen.CountOf("Pen FF "), 0);
  EXPECT_GT(view.box.Screen.CountOf("Pen C0C0C0 "), 0);
  EXPECT_EQ(view.box.Screen.CountOf("Text "), 1 + 7) << "Draw does not filter";
  // Horizontal text at the alignment point, centred.
  EXPECT_TRUE(view.box.Screen.Logged({"Text 221,115 T"})) << "centred on (0.1, 0.1), above it";
  view.log.clear();
  drawing.DrawTransformed(view.canvas, TDXFTransForm());
  EXPECT_EQ(view.box.Screen.CountOf("Text "), 0) << "DrawTransformed filters";
  // With InsertsOnly set, only the block's line from the INSERT is drawn, so there is exactly one
  // line move, from (0, 0.4) to (1, 0.4).
  drawing.InsertsOnly = true;
  view.log.clear();
  drawing.Draw(view.canvas);
  EXPECT_EQ(view.box.Screen.CountOf("L "), 1);
  EXPECT_TRUE(view.box.Screen.Logged({"M " + Px(0, 0.4), "L " + Px(1, 0.4)}));
  // No own placement: the transform is not used.
  drawing.InsertsOnly = false;
  // Under this profile DrawPlaced draws the line where it stands, (0, 0) to (0.4, 0), even though
  // the transform is set to a shift of 5.
  drawing.Transform.SetAll(5, 5, 0, 1, 1);
  view.log.clear();
  drawing.DrawPlaced(view.canvas);
  EXPECT_TRUE(view.box.Screen.Logged({"M " + Px(0, 0), "L " + Px(0.4, 0)}));
  // Clear brings the file name back to "Untitled".
  drawing.Clear();
  EXPECT_EQ(drawing.FileName, "Untitled");
}

// Each test gets a fresh folder whose name starts with "dxf_drawing".
class DXFDrawingFileTest : public shared::test::TTempFolderTest {
 protected:
  DXFDrawingFileTest() : TTempFolderTest("dxf_drawing") {}
};

TEST_F(DXFDrawingFileTest, FileNamesMissingFilesAndNoWriting) {
  TDXFDrawing drawing;
  EXPECT_EQ(drawing.FileName, "Untitled");
  const auto path = (dir / "a.dxf").string();
  shared::test::WriteBytes(path, EntitiesOnly(kLine));
  drawing.LoadFromFile(path);
  EXPECT_EQ(drawing.FileName, path);
  EXPECT_EQ(drawing.Count(), 1);
  // A missing file empties the drawing and leaves an empty file name, not "Untitled".
  drawing.LoadFromFile((dir / "missing.dxf").string());
  EXPECT_EQ(drawing.Count(), 0);
  EXPECT_EQ(drawing.FileName, "");
  // Saving throws a logic_error before any file is created.
  EXPECT_THROW(drawing.SaveToFile((dir / "out.dxf").string()), std::logic_error);
  EXPECT_FALSE(std::filesystem::exists(dir / "out.dxf"));
}

// A device would never end and a folder holds no drawing: both are refused before reading, and
// what the drawing held before is gone.
TEST_F(DXFDrawingFileTest, ADeviceOrAFolderIsNoFile) {
  const auto path = (dir / "a.dxf").string();
  shared::test::WriteBytes(path, EntitiesOnly(kLine));
  // The fixture's own folder stands in for a folder. Each pass first loads a real file, so the
  // test can see that the refused load empties the drawing.
  for (const std::string& other : {std::string("/dev/zero"), dir.string()}) {
    TDXFDrawing drawing;
    drawing.LoadFromFile(path);
    ASSERT_EQ(drawing.Count(), 1);
    try {
      drawing.LoadFromFile(other);
      ADD_FAILURE() << other;
    } catch (const EFileReadError& error) {
      // The message quotes the path as it was passed in.
      EXPECT_EQ(std::string(error.what()), "\"" + other + "\" is no file.");
    }
    EXPECT_EQ(drawing.Count(), 0);
  }
}

// The whole text holds a block, and in the entities a LINE, an INSERT of that block, and a
// POLYLINE with one VERTEX.
TEST(DXFDrawingTest, CutOffFilesKeepWhatWasRead) {
  const std::string whole =
      Section("BLOCKS", Pairs({{0, "BLOCK"}, {2, "B"}}) + kLine + Pairs({{0, "ENDBLK"}})) +
      EntitiesOnly(kLine + Pairs({{0, "INSERT"}, {2, "B"}, {10, "0"}, {20, "0"}}) +
                   Pairs({{0, "POLYLINE"}, {0, "VERTEX"}, {10, "1"}, {20, "2"}}));
  // Every cut of the text loads without an error and without a hang.
  for (size_t cut = 0; cut <= whole.size(); cut += 3) {
    TDXFDrawing drawing;
    EXPECT_NO_THROW(drawing.LoadFromString(whole.substr(0, cut))) << cut;
    EXPECT_LE(drawing.Count(), 4) << "a keyword cut short is an entity of its own";
  }
  TDXFDrawing drawing;
  // Cut off inside the last vertex.
  drawing.LoadFromString(whole.substr(0, whole.rfind(" 20")));
  // What is left is the LINE, the INSERT and the POLYLINE.
  ASSERT_EQ(drawing.Count(), 3);
  EXPECT_NE(static_cast<TDXFInsert*>(drawing.Items(1))->Block, nullptr) << "references are still bound";
}

TEST(DXFDrawingTest, MalformedGroupsRaiseAndKeepWhatWasRead) {
  struct TCase {
    std::string text;
    std::string message;
  };
  const std::string head = Pairs({{0, "SECTION"}, {2, "ENTITIES"}}) + kLine;  // 14 lines
  const TCase cases[] = {
      {head + " 10\nabc\n", "DXF line 16: real number expected, found \"abc\""},
      {head + " 62\n1.5e10\n", "DXF line 16: integer expected, found \"1.5e10\""},
      {head + "ten\n0\n", "DXF line 15: group code expected, found \"ten\""},
      {head + " 40\n1,5\n", "DXF line 16: real number expected, found \"1,5\""},
  };
  for (const TCase& c : cases) {
    TDXFDrawing drawing;
    try {
      drawing.LoadFromString(c.text);
      ADD_FAILURE() << "no error";
    } catch (const EFileReadError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    // The LINE read before the error stays, and nothing is left current.
    EXPECT_EQ(drawing.Count(), 1);
    EXPECT_EQ(drawing.Current(), nullptr);
  }
}

}  // namespace

namespace {

TEST(DXFDrawingTest, EntitiesThatAreNotDrawnAreCountedPerKind) {
  // These kinds are all drawn (or handled), including a VERTEX that comes straight after an
  // INSERT, so none of them may be warned about.
  const std::string drawn =
      kLine + Pairs({{0, "POINT"}, {0, "CIRCLE"}, {0, "ARC"}, {0, "TRACE"}, {0, "SOLID"}, {0, "TEXT"}, {0, "MTEXT"},
                     {0, "POLYLINE"}, {0, "VERTEX"}, {0, "VERTEX"}, {0, "SEQEND"}, {0, "DIMENSION"}, {0, "INSERT"},
                     {2, "NONE"}, {0, "VERTEX"}});
  // LWPOLYLINE is not drawn, which makes it the usual kind the warning is expected to name.
  const std::string lw = Pairs({{0, "LWPOLYLINE"}, {90, "2"}, {10, "0"}, {20, "0"}, {10, "5"}, {20, "5"}});
  std::string many;
  // Twelve kinds, and then a second KIND0 below: the warning names ten kinds with their counts and
  // sums up the last two as "2 kinds more".
  for (int i = 0; i < 12; ++i) many += Pairs({{0, "KIND" + std::to_string(i)}});
  const auto insert = [](const std::string& name) { return Pairs({{0, "INSERT"}, {2, name}}); };
  const auto block = [](const std::string& name, const std::string& entities) {
    return Pairs({{0, "BLOCK"}, {2, name}}) + entities + Pairs({{0, "ENDBLK"}});
  };
  struct TCase {
    const char* name;
    std::string text;
    std::string warning;
  };
  // Kinds are counted in the entities and in the blocks that are reachable through inserts, each
  // block only once. That holds for blocks inserted twice or through another block, and for blocks
  // that insert each other, where the count still ends.
  const TCase cases[] = {
      {"drawn kinds only", Section("BLOCKS", Pairs({{0, "BLOCK"}, {2, "B"}}) + drawn + Pairs({{0, "ENDBLK"}})) +
                               EntitiesOnly(drawn),
       ""},
      {"in the entities and an inserted block",
       Section("BLOCKS", Pairs({{0, "BLOCK"}, {2, "B"}}) + lw + Pairs({{0, "ENDBLK"}})) +
           EntitiesOnly(lw + kLine + lw + Pairs({{0, "HATCH"}, {8, "0"}}) + lw + insert("B")),
       "part.dxf holds entities that are not drawn: 4 LWPOLYLINE, 1 HATCH."},
      // A CAD program keeps arrow heads as blocks that nothing inserts: they draw nothing.
      {"blocks that nothing inserts",
       Section("BLOCKS", block("ARROW1", lw) + block("ARROW2", lw)) + EntitiesOnly(lw + kLine),
       "part.dxf holds entities that are not drawn: 1 LWPOLYLINE."},
      {"a block inserted twice counts once",
       Section("BLOCKS", block("B", lw + Pairs({{0, "SPLINE"}}))) + EntitiesOnly(insert("B") + insert("B")),
       "part.dxf holds entities that are not drawn: 1 LWPOLYLINE, 1 SPLINE."},
      {"through a nested block only",
       Section("BLOCKS", block("OUTER", insert("INNER")) + block("INNER", lw) + block("UNUSED", lw + lw)) +
           EntitiesOnly(insert("OUTER")),
       "part.dxf holds entities that are not drawn: 1 LWPOLYLINE."},
      {"blocks that insert each other",
       Section("BLOCKS", block("A", insert("B") + lw) + block("B", insert("A") + insert("B"))) +
           EntitiesOnly(insert("A")),
       "part.dxf holds entities that are not drawn: 1 LWPOLYLINE."},
      {"an insert of a block that is not there", EntitiesOnly(insert("NONE")), ""},
      {"many kinds", EntitiesOnly(many + Pairs({{0, "KIND0"}})),
       "part.dxf holds entities that are not drawn: 2 KIND0, 1 KIND1, 1 KIND2, 1 KIND3, 1 KIND4, 1 KIND5, 1 KIND6, "
       "1 KIND7, 1 KIND8, 1 KIND9 and 2 kinds more."},
      {"odd keywords", EntitiesOnly(Pairs({{0, std::string(100, 'X')}, {0, ""}, {0, "CAF\xC9\tX"}})),
       "part.dxf holds entities that are not drawn: 1 " + std::string(40, 'X') + ", 1 \"\", 1 CAF??X."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TDXFDrawing drawing;
    drawing.FileName = "part.dxf";
    drawing.LoadFromString(c.text);
    EXPECT_EQ(drawing.UndrawnWarning(), c.warning);
    // UndrawnKinds is empty exactly when the warning is empty.
    EXPECT_EQ(drawing.UndrawnKinds().empty(), c.warning.empty());
  }
}

// The text is read from the "[List]" stream format rather than as DXF. After the load and both
// Assign calls every item must still be an entity or a block; drawing and resolving the copy must
// simply run through.
TEST(DXFDrawingTest, ListRecordsAndAssignKeepEveryItemAnEntity) {
  std::istringstream in(
      "[List]\n0\n0\nD\n0 Color\n4 Mode\n0 Style\n1 Width\n0\n2 Selected ID\n2 Count\n2 IDCount\n"
      "0\n1\nA\n255 Color\n4 Mode\n0 Style\n1 Width\n0\n2\nB\n0 Color\n4 Mode\n0 Style\n1 Width\n1\n\n");
  shared::TDXFDrawing drawing;
  drawing.LoadFromStream(in);
  shared::TDXFDrawing copy;
  copy.Assign(&drawing);
  shared::TDXFBlockList blocks;
  blocks.Assign(&drawing);
  for (const shared::TGeneralList* list : {static_cast<shared::TGeneralList*>(&drawing),
                                           static_cast<shared::TGeneralList*>(&copy)}) {
    ASSERT_EQ(list->Count(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_NE(dynamic_cast<shared::TDXFEntity*>(list->Items(i)), nullptr);
  }
  EXPECT_NE(dynamic_cast<shared::TDXFBlock*>(blocks.Items(1)), nullptr);
  enginetest::TRecordingView view;
  copy.Draw(view.canvas);
  copy.ResolveReferences();
}

// Each INSERT, in the entities and in the blocks, finds what a search through the list finds:
// the first block of exactly its name (case and blanks count), or none; each entity likewise
// the first line type of its name.
TEST(DXFDrawingTest, ReferencesFindTheFirstOfExactlyTheirName) {
  // A block with one line from the origin to x, which is x/1000 long after scaling, so each block
  // shows up by the length it draws.
  const auto block = [](const std::string& name, const std::string& x) {
    return Pairs({{0, "BLOCK"}, {2, name}, {0, "LINE"}, {10, "0"}, {20, "0"}, {11, x}, {21, "0"}, {0, "ENDBLK"}});
  };
  const auto insert = [](const std::string& name, const std::string& y) {
    return Pairs({{0, "INSERT"}, {2, name}, {10, "0"}, {20, y}});
  };
  // A line type with two dashes, the first of length dash; whichever of the same-named types gets
  // bound shows in its pen style.
  const auto lineType = [](const std::string& name, const std::string& dash) {
    return Pairs({{0, "LTYPE"}, {2, name}, {73, "2"}, {49, dash}, {49, "-0.25"}});
  };
  const std::string text =
      Section("TABLES", Pairs({{0, "TABLE"}, {2, "LTYPE"}}) + lineType("DASHED", "0.5") +
                            lineType("DASHED", "0.1") + lineType("dashed", "0.5") + Pairs({{0, "ENDTAB"}})) +
      Section("BLOCKS", block("A", "100") + block("A", "200") + block("a", "300") + block("A ", "400") +
                            block("", "500") + Pairs({{0, "BLOCK"}, {2, "NEST"}}) + insert("A", "0") +
                            insert("LATER", "0") + Pairs({{0, "ENDBLK"}}) + block("LATER", "600")) +
      EntitiesOnly(insert("A", "1000") + insert("a", "2000") + insert("A ", "3000") + insert("", "4000") +
                   insert("NONE", "5000") + insert("NEST", "6000") + insert("LATER", "7000") +
                   Pairs({{0, "LINE"}, {6, "DASHED"}, {0, "LINE"}, {6, "dashed"}, {0, "LINE"}, {6, "Dashed"}}));
  TDXFDrawing drawing;
  drawing.LoadFromString(text);
  // Blocks with the same name are all kept: A, A, a, "A ", "", NEST and LATER.
  ASSERT_EQ(drawing.Blocks.Count(), 7);
  ASSERT_EQ(drawing.LineTypes.Count(), 3);

  // The same bindings found another way: a search through each list.
  std::vector<const TDXFInsert*> inserts;
  for (const TGeneralList* list : std::vector<const TGeneralList*>{&drawing, drawing.Blocks.FindBlock("NEST")})
    for (int32_t i = 0; i < list->Count(); ++i)
      if (const auto* insert = dynamic_cast<const TDXFInsert*>(list->Items(i))) inserts.push_back(insert);
  // Seven inserts in the entities and two inside NEST.
  ASSERT_EQ(inserts.size(), 9u);
  for (const TDXFInsert* insert : inserts)
    EXPECT_EQ(insert->Block, drawing.Blocks.FindBlock(insert->Name)) << "\"" << insert->Name << "\"";
  // Items 7 to 9 are the three LINEs, each naming a line type.
  for (int32_t i = 7; i < 10; ++i) {
    const auto& entity = static_cast<const TDXFEntity&>(*drawing.Items(i));
    EXPECT_EQ(entity.LineType, drawing.LineTypes.FindLineType(entity.LineTypeName)) << entity.LineTypeName;
  }
  // And by what is drawn: the first "A" (100), "a" (300), "A " (400), "" (500), nothing, the
  // first "A" in NEST, and LATER (600) found from NEST although defined after it; then the
  // three lines of no length.
  const std::vector<double> lengths{0.1, 0.3, 0.4, 0.5, 0.1, 0.6, 0.6, 0, 0, 0};
  std::vector<double> drawn;
  TRecordingView view;
  view.log.clear();
  drawing.Draw(view.canvas);
  for (const std::string& line : view.log)
    if (line.rfind("L ", 0) == 0) drawn.push_back((std::stoi(line.substr(2)) - 200) / 250.0);
  EXPECT_EQ(drawn, lengths);
  // Pen style 1 comes from the first DASHED type; the LINE naming "Dashed" matches neither DASHED
  // nor dashed, so it gets no line type.
  EXPECT_EQ(static_cast<const TDXFEntity&>(*drawing.Items(7)).LineType->PenStyle(), 1) << "the first DASHED";
  EXPECT_EQ(static_cast<const TDXFEntity&>(*drawing.Items(9)).LineType, nullptr);

  // An index of a list whose first item of a name is of another class finds nothing, as the
  // search does; an item without a name of its own is found by its default one.
  TGeneralList list;
  // The first "X" is a plain object and the second a block. The index for blocks must not go past
  // the plain one, so Find("X") gives null, just as the cast of FindByName does.
  list.Add(std::make_unique<TGeneralObject>())->Name = "X";
  list.Add(std::make_unique<TDXFBlock>())->Name = "X";
  list.Add(std::make_unique<TDXFBlock>());
  const TDXFNameIndex<TDXFBlock> index(list);
  for (const std::string& name : {std::string("X"), list.Items(2)->Name, std::string("x"), std::string()})
    EXPECT_EQ(index.Find(name), dynamic_cast<TDXFBlock*>(list.FindByName(name))) << name;
  // The unnamed block is found by its default name.
  EXPECT_NE(index.Find(list.Items(2)->Name), nullptr);
}

}  // namespace
