// The solution's HTML report without windows: its default name, its lines in order, the texts
// from files escaped and written as ISO-8859-1, the print script, the hidden graph and its
// files, also when the report file cannot be written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/Convert.h"
#include "shared/HtmlPage.h"
#include "shared/PictureFile.h"
#include "shared/ProjectInfo.h"
#include "synthesis/engine/Area.h"
#include "synthesis/engine/Fourbar.h"
#include "synthesis/engine/GraphPaintBox.h"
#include "synthesis/engine/HtmlReport.h"
#include "synthesis/engine/Spline.h"
#include "tests/animator/engine/RecordingCanvas.h"
#include "tests/shared/TestFiles.h"
#include "tests/synthesis/engine/KnownFourbar.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;
using shared::test::ReadBytes;
using shared::test::WriteBytes;

// Tests the solution's HTML report without windows: how default page and picture names are
// derived, that WriteLines joins the header, each part's own table and the footer in order, that
// each option drops its table, and that Save escapes texts from files, writes ISO-8859-1 and
// leaves nothing behind when it fails. The fixture synthesizes a known four bar, fills a graph, a
// curve and two area lists, and points the report at them, so each test starts from a full report
// in its own fresh folder. Expected lines come from calling each part's writer through LinesOf.
// Lines splits text on CRLF and drops the empty piece after a final CRLF, so "a\r\nb\r\n" gives
// "a" and "b". Only the report's own lines and its ordering are therefore spelled out by hand.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(text.substr(at));
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// Runs any callable that writes to a stream and splits its output the same way as the report, so a
// part's own writer yields the lines the report must contain.
template <class T>
std::vector<std::string> LinesOf(const T& writer) {
  std::ostringstream out;
  writer(out);
  return Lines(out.str());
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
  to.insert(to.end(), lines.begin(), lines.end());
}

// The folder is named by process id so separate runs do not share it. The saved project file must
// really exist, since an existing project puts its report beside itself while a missing one falls
// back to the data folder.
TEST(ReportName, DefaultNameFromProjectOrDataFolder) {
  const fs::path folder = fs::temp_directory_path() / ("vesk_report_name_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path saved = folder / "gear.vesk";
  WriteBytes(saved, "[Vesk]\r\n");
  // The data folder keeps its trailing slash and the expected names are appended straight to it,
  // so the default name is the data folder followed directly by the file name.
  const std::string data = (folder / "data").string() + "/";
  struct Case {
    std::string project;
    int32_t id;
    std::string name;
  };
  const Case cases[] = {
      // A saved project: beside its file, whatever the data folder.
      {saved.string(), 12, (folder / "gear12.html").string()},
      // Never saved: the default name in the data folder.
      {"Untitled", 12, data + "Untitled12.html"},
      // A project file that is gone: its name in the data folder.
      {"/no/such/folder/gear.vesk", 3, data + "gear3.html"},
      // Only the last extension goes.
      {"/no/such/folder/gear.v2.vesk", 45, data + "gear.v245.html"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DefaultReportName(c.project, data, c.id), c.name) << c.project;
    THtmlReport report;
    report.FileName = DefaultReportName(c.project, data, c.id);
    // Cuts the five characters of ".html": for .../gear12.html the stem is .../gear12, so the
    // pictures are gear12Mech.bmp and gear12Graph.bmp.
    const std::string stem = c.name.substr(0, c.name.size() - 5);
    EXPECT_EQ(report.MechPictureName(), stem + "Mech.bmp");
    EXPECT_EQ(report.GraphPictureName(), stem + "Graph.bmp");
  }
  // A saved project's base name keeps its full path and extension, while an unsaved one is placed
  // in the data folder.
  EXPECT_EQ(ReportBaseName(saved.string(), data), saved.string());
  EXPECT_EQ(ReportBaseName("Untitled", data), data + "Untitled");
  fs::remove_all(folder);
}

class HtmlReportTest : public vesktest::TMechanismTest {
 protected:
  void SetUp() override {
    // Must run before graphHolder is built below, because that construction takes
    // shared::Convert().
    shared::CreateConvert();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // One folder per process and test name, removed first, so files left by an earlier failed run
    // cannot satisfy an existence check.
    dir = fs::temp_directory_path() / ("vesk_report_" + std::to_string(::getpid()) + "_" + test->name());
    fs::remove_all(dir);
    fs::create_directories(dir);

    fourbar.emplace();
    TMechanism& m = *fourbar;
    vesktest::SetExactPrecision(m);
    // Every expected table depends on the solved mechanism, so a failed synthesis stops the test
    // here.
    ASSERT_TRUE(m.Synthesize());
    // Ten input steps and a simulated path fill PathPoints, whose count then sets how many graph
    // points are added.
    m.InputFunction.SetSteps(10);
    m.SimulatePath(nullptr);
    m.ID = 12;
    // The asterisk passes into the heading unescaped, as LinesInOrder expects "Four bar* 12".
    m.Name = "Four bar*";
    graphHolder.emplace(graphBox, shared::Convert());
    graph().YTitle = "Error";
    graph().YUnit = shared::cuLength;
    // One graph point per path point, x from 1 to Count and y 0.001 times x; point 3, for example,
    // gets 0.003.
    for (int32_t i = 1; i <= m.PathPoints.Count(); ++i) graph().AddPoint(i, 0.001 * i);
    vesktest::FillCurve(curve);
    curve.Name = "Curve definition";
    ground.Name = "Ground Pivot Areas";
    ground.Add(std::make_unique<TArea>(0, 0, 0.2, 0.1));
    coupler.Name = "Coupler Pivot Areas";
    coupler.Add(std::make_unique<TArea>(-0.1, -0.1, 0.1, 0.1));
    info.Title = "Gear";
    info.Client = "Orvane";
    info.Date = "10-12-2026";
    info.Comments = {"first", ""};

    // The three names serve different places: picture names derive from FileName, the page title
    // comes from BaseName, and the header line shows only the file name of ProjectName.
    report.FileName = (dir / "gear12.html").string();
    report.BaseName = (dir / "gear.vesk").string();
    report.ProjectName = (dir / "gear.vesk").string();
    report.Title = "Vesk Professional";
    report.Version = "1.6.4";
    report.Date = "10-12-2026";
    report.Time = "16:05";
    report.ProductURL = "https://www.orvane.com/vesk/";
    report.Notice = "Copyright (C) Orvane. All rights reserved.";
    // The one false option is AutoPrint, which is why the page expected in LinesInOrder has no
    // print script while every other table is present.
    report.Options = {true, true, true, true, false, true, true};
    report.Info = &info;
    report.Mechanism = &m;
    report.Graph = &graph();
    report.Curve = &curve;
    report.GroundAreas = &ground;
    report.CouplerAreas = &coupler;
    // White pictures of known size, so the saved bitmaps can be checked for width 64 and, for the
    // graph, height 30.
    report.MechPicture = shared::TRaster(64, 48, 0xFFFFFFFF);
    report.GraphPicture = shared::TRaster(64, 30, 0xFFFFFFFF);
    report.GraphCaption = "Path Error";
  }
  void TearDown() override { fs::remove_all(dir); }

  // Writes the page to memory only. Save is what creates files and converts to Latin-1, as
  // FilesWrittenWithAndWithoutTheGraph checks.
  std::string Text() const {
    std::ostringstream out;
    report.WriteLines(out);
    return out.str();
  }

  fs::path dir;
  std::optional<TFourbar> fourbar;
  enginetest::TRecordingPaintBox graphBox{64, 30};
  std::optional<TGraphPaintBox> graphHolder;  // made once the unit service is
  TGraphPaintBox& graph() { return *graphHolder; }
  TSpline curve;
  TAreaList ground{20};
  TAreaList coupler{20};
  shared::TProjectInfo info;
  THtmlReport report;
};

TEST_F(HtmlReportTest, LinesInOrder) {
  // The pictures beside the page, named relative to it.
  const std::string mech = "gear12Mech.bmp";
  const std::string graphPicture = "gear12Graph.bmp";
  // The header's second line shows only the project's file name, while the title holds its full
  // path.
  std::vector<std::string> expected = {
      "<html>",
      "<head>",
      "<meta http-equiv=\"Content-Type\"",
      "content=\"text/html; charset=iso-8859-1\">",
      "<meta name=\"GENERATOR\" content=\"Vesk Professional - V1.6.4\">",
      "<title>" + (dir / "gear.vesk").string() + "</title>",
      "</head>",
      "<body bgcolor=\"#FFFFFF\">",
      "<table border=\"1\" bordercolor=\"#000000\" width=\"100%\">",
      "<tr><td width=\"100%\" bgcolor=\"#FFFFCC\">",
      "<font face=\"Arial\" size=\"4\">Vesk Professional - V1.6.4</font><br>",
      "<font face=\"Arial\" size=\"2\">gear.vesk - 10-12-2026 - 16:05</font>",
      "</td></tr>",
      "</table>",
      "<p></p>",
  };
  Append(expected, LinesOf([&](std::ostream& out) { info.WriteHTML(out); }));
  // The caption row and graph picture follow the mechanism picture only because GraphPicture is
  // set in SetUp.
  Append(expected,
         {
             "<table border=\"1\" bordercolor=\"#000000\">",
             "<tr><td colspan=\"1\" bgcolor=\"#C0C0C0\"><font face=\"Arial\" size=\"3\"><b>Four bar* 12</b>",
             "</font></td></tr>",
             "<tr><td><img src=\"" + mech + "\"></td></tr>",
             "<tr><td bgcolor=\"#C0C0C0\"><font face=\"Arial\" size=\"3\">",
             "<b>Path Error</b></font></td></tr>",
             "<tr><td><img src=\"" + graphPicture + "\"></td></tr>",
             "</table>",
             "<p></p>",
         });
  Append(expected, LinesOf([&](std::ostream& out) { fourbar->WriteHtml(out); }));
  // The path table is given the same graph the report holds, so report and direct writer see the
  // same data.
  Append(expected, LinesOf([&](std::ostream& out) { fourbar->PathPoints.WriteHtml(out, graph()); }));
  Append(expected, LinesOf([&](std::ostream& out) { curve.WriteHtml(out); }));
  Append(expected, LinesOf([&](std::ostream& out) { ground.WriteHtml(out); }));
  Append(expected, LinesOf([&](std::ostream& out) { coupler.WriteHtml(out); }));
  Append(expected, {
                       "<p><a href=\"https://www.orvane.com/vesk/\"><font size=\"2\" face=\"Arial\">Vesk "
                       "Professional - Copyright (C) Orvane. All rights reserved.</font></a></p>",
                       "</body>",
                       "</html>",
                   });
  // Each table is there, and no two writers gave the same lines.
  for (const char* heading : {"Mechanism Properties", "Path points", "Curve definition", "Ground Pivot Areas",
                              "Coupler Pivot Areas", "<td>Client: </td><td>Orvane</td>"}) {
    EXPECT_NE(Text().find(heading), std::string::npos) << heading;
  }
  // Lines drops the final empty piece, so the last check below proves separately that the page
  // ends with CRLF.
  const std::vector<std::string> lines = Lines(Text());
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
  EXPECT_EQ(Text().substr(Text().size() - 2), "\r\n");

  // An optimised solution says so after its name.
  fourbar->Optimized = true;
  // The marker sits on the heading's own line, after the closing bold tag and before the CRLF.
  EXPECT_NE(Text().find("<b>Four bar* 12</b> [Optimized]\r\n</font></td></tr>"), std::string::npos);
}

TEST_F(HtmlReportTest, TheOptionsLeaveOutTheirTables) {
  const std::string all = Text();
  struct Case {
    const char* name;
    // A pointer to a bool member of the options, so one loop can switch each option through
    // report.Options.*box.
    bool shared::THtmlReportOptions::*box;
    std::string part;
  };
  // "Pivot Areas" occurs in both area lists, so the Areas option must drop the ground and the
  // coupler table together.
  const Case cases[] = {
      {"project info", &shared::THtmlReportOptions::ProjectInfo, "<td>Client: </td>"},
      {"drawing", &shared::THtmlReportOptions::Drawing, "gear12Mech.bmp"},
      {"properties", &shared::THtmlReportOptions::Properties, "Mechanism Properties"},
      {"path data", &shared::THtmlReportOptions::PathData, "Path points"},
      {"curve", &shared::THtmlReportOptions::Curve, "Curve definition"},
      {"areas", &shared::THtmlReportOptions::Areas, "Pivot Areas"},
  };
  for (const Case& c : cases) {
    // The part is first proven present, so its absence after switching off can only come from that
    // option.
    ASSERT_NE(all.find(c.part), std::string::npos) << c.name;
    report.Options.*c.box = false;
    EXPECT_EQ(Text().find(c.part), std::string::npos) << c.name;
    // Each option is restored before the next case, so exactly one table is missing at a time.
    report.Options.*c.box = true;
  }
}

TEST_F(HtmlReportTest, PrintScriptAndTheBodyThatCallsIt) {
  // Without the script the body must not call it: that would be a script error on loading.
  report.Options.AutoPrint = false;
  std::string text = Text();
  EXPECT_EQ(text.find("printPage"), std::string::npos);
  EXPECT_NE(text.find("</head>\r\n<body bgcolor=\"#FFFFFF\">\r\n"), std::string::npos);

  // The whole script is matched as one string, with its CRLFs, its indentation and the double
  // space before End.
  report.Options.AutoPrint = true;
  text = Text();
  EXPECT_NE(
      text.find("</title>\r\n<script language=\"JavaScript\">\r\n<!-- Begin\r\nfunction printPage() {\r\n"
                "  if (window.print) {\r\n    window.print();\r\n  }\r\n}\r\n//  End -->\r\n</script>\r\n"
                "</head>\r\n<body bgcolor=\"#FFFFFF\" onLoad=\"printPage()\">\r\n"),
      std::string::npos);
}

// The file is read back after each Save, because the Latin-1 conversion happens only when the
// report is saved.
TEST_F(HtmlReportTest, TextsFromFilesAreEscapedAndWrittenAsLatin1) {
  struct Case {
    const char* name;
    std::function<void()> set;
    std::string written;  // as the file holds it
  };
  const Case cases[] = {
      {"solution name", [&] { fourbar->Name = "Cam <A> & \"B\""; },
       "<b>Cam &lt;A&gt; &amp; &quot;B&quot; 12</b>"},
      {"project title with Windows-1252 letters", [&] { info.Title = "Caf\xE9 \x80 <1>"; },
       "size=\"4\">Caf\xE9 &#8364; &lt;1&gt;</font>"},
      {"comment", [&] { info.Comments = {"a</p><script>"}; }, "a&lt;/p&gt;&lt;script&gt;<br>"},
      {"curve name",
       [&] {
         // Split into two literals because "\x93c" would be read as a single hex escape that
         // swallows the c.
         curve.Name =
             "\x93"
             "c\x94 & d";
       },
       "&#8220;c&#8221; &amp; d</font>"},
      {"area list name", [&] { ground.Name = "<g>"; }, "size=\"4\">&lt;g&gt;</font>"},
      {"graph caption", [&] { report.GraphCaption = "\x84x"; }, "<b>&#8222;x</b>"},
      // File names are UTF-8: a Latin-1 letter is one byte, others references.
      {"project file name", [&] { report.ProjectName = "/d/gear \xC3\xA9\xE2\x82\xAC<.vesk"; },
       "size=\"2\">gear \xE9&#8364;&lt;.vesk - "},
      {"page title", [&] { report.BaseName = "/d/a&b\xE6\xBC\xA2.vesk"; },
       "<title>/d/a&amp;b&#28450;.vesk</title>"},
      {"picture names", [&] { report.FileName = (dir / "r \xE2\x82\xAC.html").string(); },
       "r%20%E2%82%ACMech.bmp\""},
  };
  // Each case changes its own text; the picture names come last, since they move the files.
  for (const Case& c : cases) {
    // The fixture is not reset between cases, so changes accumulate and each expected fragment
    // must still hold after the earlier cases.
    c.set();
    report.Save();
    const std::string file = ReadBytes(report.FileName);
    EXPECT_NE(file.find(c.written), std::string::npos) << c.name << "\n" << file.substr(0, 2000);
    // The file is ISO-8859-1: no byte where Windows-1252 differs from it.
    for (const char byte : file)
      ASSERT_FALSE(static_cast<uint8_t>(byte) >= 0x80 && static_cast<uint8_t>(byte) < 0xA0) << c.name;
  }
}

TEST_F(HtmlReportTest, FilesWrittenWithAndWithoutTheGraph) {
  // Save returns the files in the order written, pictures first and the page last.
  const std::vector<std::string> written = report.Save();
  EXPECT_EQ(written,
            (std::vector<std::string>{(dir / "gear12Mech.bmp").string(), (dir / "gear12Graph.bmp").string(),
                                      (dir / "gear12.html").string()}));
  EXPECT_EQ(shared::LoadBmpFile(written[0]).Width, 64);
  EXPECT_EQ(shared::LoadBmpFile(written[1]).Height, 30);
  // The saved page equals the in-memory page passed through Latin1Html, so what WriteLines shows
  // is exactly what reaches the file.
  EXPECT_EQ(ReadBytes(written[2]), shared::Latin1Html(Text()));

  // The graph panel hidden: no graph picture and no rows for it.
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Emptying GraphPicture is what hides the graph. Save then writes no graph file, and the page
  // leaves out the caption and picture rows, closing the table right after the mechanism picture.
  report.GraphPicture.reset();
  EXPECT_EQ(report.Save(),
            (std::vector<std::string>{(dir / "gear12Mech.bmp").string(), (dir / "gear12.html").string()}));
  EXPECT_FALSE(fs::exists(dir / "gear12Graph.bmp"));
  const std::string text = ReadBytes(dir / "gear12.html");
  EXPECT_EQ(text.find("Graph.bmp"), std::string::npos);
  EXPECT_EQ(text.find("Path Error"), std::string::npos);
  EXPECT_NE(text.find("gear12Mech.bmp\"></td></tr>\r\n</table>\r\n<p></p>\r\n"), std::string::npos);
}

// The page names its pictures relative to itself: moved to another folder with them (or mailed),
// every picture it refers to is found beside it. Names that a URL must encode stay one.
TEST_F(HtmlReportTest, AMovedReportStillFindsItsPictures) {
  // The second name holds a space, a hash and a percent sign, each of which must be
  // percent-encoded in src to stay part of the file name.
  for (const char* name : {"gear12.html", "my gear #2 100%.html"}) {
    SCOPED_TRACE(name);
    const fs::path written = dir / "written", moved = dir / "moved";
    fs::create_directories(written);
    report.FileName = (written / name).string();
    const std::vector<std::string> files = report.Save();
    ASSERT_EQ(files.size(), 3u);
    // Renaming the folder moves the page and its pictures together, so a src holding the old
    // folder's path would no longer resolve.
    fs::rename(written, moved);
    const std::string page = ReadBytes(moved / name);
    std::vector<std::string> sources;
    // Collects every img source, restarting the search one past the last match.
    for (size_t at = page.find("<img src=\""); at != std::string::npos; at = page.find("<img src=\"", at + 1)) {
      // Ten is the length of <img src=".
      const size_t start = at + 10;
      sources.push_back(page.substr(start, page.find('"', start) - start));
    }
    ASSERT_EQ(sources.size(), 2u);
    // The page shows its pictures in the order Save returned them, mechanism then graph, so index
    // k pairs each source with its file.
    for (size_t k = 0; k < sources.size(); ++k) {
      // No folder in the reference: percent-decoded, it is the picture's own name.
      EXPECT_EQ(sources[k].find('/'), std::string::npos) << sources[k];
      std::string decoded;
      for (size_t i = 0; i < sources[k].size(); ++i) {
        if (sources[k][i] == '%') {
          // Each %XX becomes the byte given by its two hex digits, so %20 gives a space; the index
          // then skips those digits.
          decoded += char(std::stoi(sources[k].substr(i + 1, 2), nullptr, 16));
          i += 2;
        } else {
          decoded += sources[k][i];
        }
      }
      EXPECT_EQ(decoded, fs::path(files[k]).filename().string());
      EXPECT_TRUE(fs::exists(moved / decoded)) << decoded;
    }
    fs::remove_all(moved);
  }
}

// Save must find that the page cannot be written before any picture goes beside it. Here a folder
// stands in the page's place, no bmp may appear, and the error message names the page.
TEST_F(HtmlReportTest, AReportThatCannotBeWrittenLeavesNothingAndSaysWhy) {
  // A folder where the report file should go: no picture is put beside it.
  fs::create_directories(dir / "gear12.html");
  try {
    report.Save();
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("gear12.html"), std::string::npos) << error.what();
  }
  EXPECT_FALSE(fs::exists(dir / "gear12Mech.bmp"));
  EXPECT_FALSE(fs::exists(dir / "gear12Graph.bmp"));

  // No name at all, and a folder that does not exist.
  for (const std::string& name : {std::string(), (dir / "none" / "r.html").string()}) {
    report.FileName = name;
    EXPECT_THROW(report.Save(), std::runtime_error) << name;
  }
  EXPECT_FALSE(fs::exists(dir / "none"));
}

// A report that fails replaces nothing of the earlier one of its name: a folder in the place of
// its graph picture leaves page and pictures as they were.
TEST_F(HtmlReportTest, AFailedReportLeavesTheEarlierOneWhole) {
  report.Save();
  const std::string page = ReadBytes(report.FileName);
  const std::string mech = ReadBytes(report.MechPictureName());
  // The graph picture is replaced by a folder of the same name, so this time the failure is at a
  // picture rather than at the page.
  fs::remove(report.GraphPictureName());
  fs::create_directory(report.GraphPictureName());
  // Clearing the mechanism changes what a new page would contain, so an unchanged page proves it
  // was not rewritten.
  report.Mechanism = nullptr;
  try {
    report.Save();
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    // The message is matched in full, quoted path and reason included.
    EXPECT_EQ(std::string(error.what()), "Cannot write picture file \"" + report.GraphPictureName() +
                                             "\": a folder of that name exists.");
  }
  EXPECT_EQ(ReadBytes(report.FileName), page);
  EXPECT_EQ(ReadBytes(report.MechPictureName()), mech);
  // Exactly the page, the mechanism picture and the blocking folder remain, so the failed Save
  // left no extra file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 3);
}

}  // namespace
}  // namespace vesk
