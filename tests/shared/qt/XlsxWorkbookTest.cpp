// Workbooks written as .xlsx and read back from the package with unzip: sheet order, cells,
// merged formats, widths, links and charts; free book names and the hand-over to the desktop.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "shared/FilePath.h"
#include "shared/ProjectInfo.h"
#include "shared/ShellOpen.h"
#include "shared/qt/XlsxWorkbook.h"

namespace {

namespace fs = std::filesystem;

// Runs the unzip tool with -p so the member's bytes come out on the pipe, and returns them as one
// string. When popen fails the result is empty, so the regex lookups that follow find nothing
// instead of throwing.
std::string Unzip(const std::string& file, const std::string& member) {
  const std::string command = "unzip -p '" + file + "' '" + member + "'";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  std::string out;
  char buffer[4096];
  // Each pass appends exactly the n bytes that fread returned, so zero bytes inside the member are
  // kept. The loop ends when fread returns 0 at end of output.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// Collects capture group 1 of every non-overlapping match, in file order. The pattern therefore
// needs at least one group. Keeping file order lets a vector index stand for an index used in the
// package: fontId, fillId, s, or a shared-string number.
std::vector<std::string> All(const std::string& text, const std::string& pattern) {
  std::vector<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    found.push_back((*it)[1]);
  return found;
}

// What a written package holds, looked up the way a spreadsheet program does.
class TPackage {
 public:
  // Maps each relationship id to its target, then walks the sheet elements in workbook order. For
  // example, a sheet with r:id rId2 whose relationship target is worksheets/sheet1.xml is read
  // from xl/worksheets/sheet1.xml. Both regexes expect the attribute order Id before Target and
  // name, sheetId, r:id. An id with no relationship gives the bare member "xl/".
  explicit TPackage(std::string file) : File(std::move(file)) {
    Workbook = Unzip(File, "xl/workbook.xml");
    const std::string rels = Unzip(File, "xl/_rels/workbook.xml.rels");
    std::map<std::string, std::string> targets;
    const std::regex rel("<Relationship Id=\"(rId\\d+)\"[^>]*Target=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(rels.begin(), rels.end(), rel); it != std::sregex_iterator(); ++it)
      targets[(*it)[1]] = (*it)[2];
    const std::regex sheet("<sheet name=\"([^\"]+)\" sheetId=\"\\d+\" r:id=\"(rId\\d+)\"");
    for (auto it = std::sregex_iterator(Workbook.begin(), Workbook.end(), sheet);
         it != std::sregex_iterator(); ++it) {
      Names.push_back((*it)[1]);
      Members[(*it)[1]] = "xl/" + targets[(*it)[2]];
    }
    // Only the plain <si><t>text</t></si> form is captured. Entry i is the text that a t="s" cell
    // with <v>i</v> stands for.
    Strings = All(Unzip(File, "xl/sharedStrings.xml"), "<si><t[^>]*>([^<]*)</t></si>");
    const std::string styles = Unzip(File, "xl/styles.xml");
    // Fonts and fills are cut at their closing tags so later sections add no entries. Xfs starts
    // at "<cellXfs", which skips cellStyleXfs. If styles.xml has no cellXfs, substr(npos) throws
    // std::out_of_range.
    const std::string fonts = styles.substr(0, styles.find("</fonts>"));
    Fonts = All(fonts, "<font>(.*?)</font>");
    Fills = All(styles.substr(0, styles.find("</fills>")), "<fill>(.*?)</fill>");
    const std::string xfs = styles.substr(styles.find("<cellXfs"));
    // Because [^>]* also takes a closing "/", an entry can end in "/"; the attribute searches
    // below are not affected.
    Xfs = All(xfs.substr(0, xfs.find("</cellXfs>")), "<xf ([^>]*)/?>");
  }

  // Members.at throws std::out_of_range for a name that is not a tab of the package.
  std::string Sheet(const std::string& name) const { return Unzip(File, Members.at(name)); }

  // The cell element of a worksheet, empty when the cell was not written.
  static std::string CellXml(const std::string& sheet, const std::string& ref) {
    std::smatch m;
    if (std::regex_search(sheet, m, std::regex("<c r=\"" + ref + "\"[^>]*?(/>|>.*?</c>)"))) return m[0];
    return {};
  }

  // Returns the raw <v> text, with no XML unescaping. For a cell marked t="s" the value is an
  // index, so <v>3</v> yields Strings[3]. A cell without <v>, or one that was never written, gives
  // an empty string.
  std::string CellText(const std::string& sheet, const std::string& ref) const {
    const std::string cell = CellXml(sheet, ref);
    std::smatch m;
    if (!std::regex_search(cell, m, std::regex("<v>([^<]*)</v>"))) return {};
    if (cell.find("t=\"s\"") != std::string::npos) return Strings.at(std::stoul(m[1]));
    return m[1];
  }

  // Only bold and the solid fill colour are compared. The default {false, ""} is what a format
  // without bold and without an rgb fgColor yields.
  struct TStyle {
    bool Bold = false;
    std::string Fill;  // fgColor of a solid fill
    bool operator==(const TStyle&) const = default;
  };
  // A cell with no s attribute uses format 0. The leading space in " s=" keeps the match off
  // attributes such as r= and t= that merely end in s.
  TStyle CellStyle(const std::string& sheet, const std::string& ref) const {
    std::smatch m;
    const std::string cell = CellXml(sheet, ref);
    const std::size_t xf = std::regex_search(cell, m, std::regex(" s=\"(\\d+)\"")) ? std::stoul(m[1]) : 0;
    return StyleOf(xf);
  }
  // Follows the format's fontId into Fonts and its fillId into Fills. Fill is set only when that
  // fill has an fgColor written as uppercase hex rgb, so pattern-less fills leave it empty. An
  // index past the end of a list throws std::out_of_range.
  TStyle StyleOf(std::size_t xf) const {
    std::smatch m;
    const std::string& attributes = Xfs.at(xf);
    TStyle style;
    if (std::regex_search(attributes, m, std::regex("fontId=\"(\\d+)\"")))
      style.Bold = Fonts.at(std::stoul(m[1])).find("<b/>") != std::string::npos;
    if (std::regex_search(attributes, m, std::regex("fillId=\"(\\d+)\"")) &&
        std::regex_search(Fills.at(std::stoul(m[1])), m, std::regex("<fgColor rgb=\"([0-9A-F]+)\"")))
      style.Fill = m[1];
    return style;
  }

  std::string File;
  std::string Workbook;
  // Tab names in workbook order, which is the order a spreadsheet program shows them.
  std::vector<std::string> Names;
  // Tab name to zip member path, for example a chart sheet under xl/chartsheets/.
  std::map<std::string, std::string> Members;
  std::vector<std::string> Strings;
  std::vector<std::string> Fonts;
  std::vector<std::string> Fills;
  // Attribute text of each cellXfs entry; a cell's s value indexes this list.
  std::vector<std::string> Xfs;
};

class XlsxWorkbookTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the XXXXXX in place and creates a unique directory. The assertion stops the
  // test before Dir is set if that fails.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "xlsx_test_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Dir = pattern;
  }
  // Resets both global hooks before removing the directory, so a lambda that captured a test's
  // locals cannot be called after the test ends.
  void TearDown() override {
    shared::SetShellOpen(nullptr);
    shared::SetWorkbookShow(nullptr);
    fs::remove_all(Dir);
  }

  // The synthesis program's export: motion data, properties with the project rows and a chart.
  static shared::TWorkbook Export() {
    shared::TWorkbook book;
    shared::TWorksheet& data = book.AddSheet("Data");
    // Arguments are (row, column, ...), both counted from 1: this is cell A1.
    data.SetText(1, 1, "Four bar \xE9");  // é in Windows-1252
    data.SetRowBold(1);
    data.SetText(3, 2, "Time");
    data.SetText(3, 6, "Path");
    // Rows 5 to 7 give B = 0.5 × row (2.5, 3, 3.5) and F = row² (25, 36, 49); the tests read B5 =
    // 2.5 and F7 = 49.
    for (int row = 5; row <= 7; ++row) {
      data.SetNumber(row, 2, 0.5 * row);
      data.SetNumber(row, 6, row * row);
    }
    // Sets the width of the column range 1..1 to 5 and of 16..16 to 16. The read-back test expects
    // widths starting 5.7 and 16.7, and no column entry from 17 on.
    data.SetColumnWidth(1, 1, 5);
    data.SetColumnWidth(2, 16, 16);
    shared::TWorksheet& properties = book.AddSheet("Properties");
    shared::TProjectInfo info;
    info.Title = "Gripper";
    info.Client = "Smit & Zonen";
    info.Date = "10-12-2026";
    // WriteToExcel takes the row by reference and starts at row 1, so the project rows land in A1
    // to A4.
    int row = 1;
    info.WriteToExcel(row, properties, shared::kSynthesisInfoFill);
    // Row 8, column 3 is C8; the same text is the target and what the cell shows.
    properties.SetHyperlink(8, 3, "https://example.org/vesk", "https://example.org/vesk");
    // B6 sits outside the filled project block, so it keeps the default format.
    properties.SetNumber(6, 2, -0.25);
    shared::TChart chart;
    chart.Title = "Path";
    chart.ValueAxisTitle = "Path m";
    chart.HasLegend = false;
    chart.XMajorGridlines = true;
    // Fields in order: the series name, the sheet its cells come from, the X range B5:B7 and the Y
    // range F5:F7.
    chart.Series.push_back(
        {"Path", "Data", shared::ParseCellRange("B5:B7"), shared::ParseCellRange("F5:F7")});
    book.AddChart("Path Chart", chart);
    // Properties is the middle of the three written tabs, which is why the workbook must say
    // activeTab="1".
    book.Activate("Properties");
    return book;
  }

  std::string Dir;
};

TEST_F(XlsxWorkbookTest, SheetsKeepTheirOrderAndTheActiveSheet) {
  const std::string file = Dir + "/export.xlsx";
  shared::WriteXlsx(Export(), file);
  const TPackage package(file);
  // The new book's empty sheet is no tab of the file.
  EXPECT_EQ(package.Names, (std::vector<std::string>{"Path Chart", "Properties", "Data"}));
  EXPECT_NE(package.Workbook.find("activeTab=\"1\""), std::string::npos) << package.Workbook;
  EXPECT_NE(package.Members.at("Path Chart").find("chartsheets/"), std::string::npos);
  EXPECT_NE(package.Sheet("Properties").find("tabSelected=\"1\""), std::string::npos);
}

TEST_F(XlsxWorkbookTest, CellsAndMergedFormatsReadBack) {
  const std::string file = Dir + "/export.xlsx";
  shared::WriteXlsx(Export(), file);
  const TPackage package(file);
  const std::string properties = package.Sheet("Properties");
  // CellText does no unescaping, so the ampersand is compared as &amp;. An empty author still
  // writes its label and a trailing space.
  const std::pair<const char*, const char*> texts[] = {
      {"A1", "Title: Gripper"}, {"A2", "Client: Smit &amp; Zonen"},
      {"A3", "Author: "},       {"A4", "Date: 10-12-2026"},
      {"B6", "-0.25"},          {"C8", "https://example.org/vesk"}};
  for (const auto& [ref, text] : texts) EXPECT_EQ(package.CellText(properties, ref), text) << ref;
  const TPackage::TStyle titleStyle{true, "FFFFFF99"};
  const TPackage::TStyle filled{false, "FFFFFF99"};
  EXPECT_EQ(package.CellStyle(properties, "A1"), titleStyle) << "bold and fill in one format";
  // B1 and D4 are filled even without their own text: the fill covers the whole block A1:D4.
  for (const char* ref : {"A2", "A4", "B1", "D4"})
    EXPECT_EQ(package.CellStyle(properties, ref), filled) << ref;
  EXPECT_EQ(TPackage::CellXml(properties, "E4"), "") << "the fill ends at column D";
  EXPECT_EQ(package.CellStyle(properties, "B6"), TPackage::TStyle{});

  const std::string data = package.Sheet("Data");
  EXPECT_EQ(package.CellText(data, "A1"), "Four bar \xC3\xA9") << "Windows-1252 text is stored as UTF-8";
  EXPECT_EQ(package.CellStyle(data, "A1"), (TPackage::TStyle{true, ""}));
  EXPECT_EQ(package.CellText(data, "B5"), "2.5");
  EXPECT_EQ(package.CellText(data, "F7"), "49");
  std::smatch row;
  // The row element's own s attribute is what makes empty cells of row 1 show bold.
  ASSERT_TRUE(std::regex_search(data, row, std::regex("<row r=\"1\"[^>]* s=\"(\\d+)\"")));
  EXPECT_TRUE(package.StyleOf(std::stoul(row[1])).Bold) << "the bold row reaches its empty cells";
  EXPECT_NE(data.find("<col min=\"1\" max=\"1\" width=\"5.7"), std::string::npos);
  EXPECT_NE(data.find("<col min=\"16\" max=\"16\" width=\"16.7"), std::string::npos);
  EXPECT_EQ(data.find("min=\"17\""), std::string::npos);
}

TEST_F(XlsxWorkbookTest, HyperlinksPointAtTheirTarget) {
  const std::string file = Dir + "/export.xlsx";
  shared::WriteXlsx(Export(), file);
  const TPackage package(file);
  EXPECT_NE(package.Sheet("Properties").find("<hyperlink ref=\"C8\""), std::string::npos);
  // The relationships part is named after the worksheet's file: for xl/worksheets/sheet2.xml it is
  // xl/worksheets/_rels/sheet2.xml.rels.
  const std::string rels =
      Unzip(file, "xl/worksheets/_rels/" + fs::path(package.Members.at("Properties")).filename().string() +
                      ".rels");
  EXPECT_NE(rels.find("Target=\"https://example.org/vesk\" TargetMode=\"External\""), std::string::npos)
      << rels;
}

TEST_F(XlsxWorkbookTest, ChartIsASmoothScatterWithoutMarkers) {
  shared::TWorkbook book = Export();
  shared::TChart legend;
  legend.Series.push_back(
      {"Ratio", "Data", shared::ParseCellRange("B5:B7"), shared::ParseCellRange("F5:F7")});
  book.AddChart("Second", legend);
  const std::string file = Dir + "/export.xlsx";
  shared::WriteXlsx(book, file);
  // chart1.xml is the chart of the first AddChart call, the one from Export.
  const std::string chart = Unzip(file, "xl/charts/chart1.xml");
  for (const char* part :
       {"<c:scatterChart><c:scatterStyle val=\"smoothMarker\"/>", "<c:tx><c:v>Path</c:v></c:tx>",
        "<c:marker><c:symbol val=\"none\"/></c:marker>", "<c:f>Data!$B$5:$B$7</c:f>",
        "<c:f>Data!$F$5:$F$7</c:f>", "<c:smooth val=\"1\"/>", "<a:t>Path m</a:t>"})
    EXPECT_NE(chart.find(part), std::string::npos) << part;
  // HasLegend = false must leave the legend element out entirely.
  EXPECT_EQ(chart.find("<c:legend>"), std::string::npos);
  // A scatter chart has two value axes, and the first <c:valAx> in the file is taken as the X
  // axis. The substring runs up to that axis's closing tag.
  const std::string xAxis =
      chart.substr(chart.find("<c:valAx>"), chart.find("</c:valAx>") - chart.find("<c:valAx>"));
  EXPECT_NE(xAxis.find("<c:axPos val=\"b\"/><c:majorGridlines/>"), std::string::npos) << xAxis;
  EXPECT_EQ(xAxis.find("minorGridlines"), std::string::npos);

  // A default TChart has a legend and no title, and its X axis has no gridlines.
  const std::string second = Unzip(file, "xl/charts/chart2.xml");
  EXPECT_NE(second.find("<c:legend>"), std::string::npos);
  EXPECT_EQ(second.find("<c:title>"), std::string::npos) << "no title asked for";
  const std::string secondX =
      second.substr(second.find("<c:valAx>"), second.find("</c:valAx>") - second.find("<c:valAx>"));
  EXPECT_EQ(secondX.find("majorGridlines"), std::string::npos);
}

// A book of nothing but its own sheet still saves that sheet (a file holds one at least); a book
// whose active sheet is left out opens on its first sheet.
TEST_F(XlsxWorkbookTest, TheNewBooksSheetIsSavedOnlyWhenItIsAllThereIs) {
  const std::string empty = Dir + "/empty.xlsx";
  // A default TWorkbook holds only its own new sheet, and that sheet is written because a file
  // needs at least one tab.
  shared::WriteXlsx(shared::TWorkbook(), empty);
  EXPECT_EQ(TPackage(empty).Names, std::vector<std::string>{"Sheet1"});

  shared::TWorkbook book;
  book.AddSheet("Data").SetNumber(1, 1, 1);
  book.AddSheet("Properties");
  // Activates the new book's own sheet, which is left out of the file, so the first written tab,
  // Properties, is the one selected.
  book.Activate("Sheet1");
  const std::string file = Dir + "/two.xlsx";
  shared::WriteXlsx(book, file);
  const TPackage package(file);
  EXPECT_EQ(package.Names, (std::vector<std::string>{"Properties", "Data"}));
  EXPECT_NE(package.Sheet("Properties").find("tabSelected=\"1\""), std::string::npos);
  EXPECT_EQ(package.Sheet("Data").find("tabSelected=\"1\""), std::string::npos);
}

TEST_F(XlsxWorkbookTest, NewBooksNeverTakeAnExistingName) {
  std::ofstream(Dir + "/Book1.xlsx") << "mine";
  std::ofstream(Dir + "/Book3.xlsx") << "mine too";
  // Numbering skips names already on disk and takes the first gap.
  EXPECT_EQ(shared::ReserveBookFile(Dir), Dir + "/Book2.xlsx");
  // The second call returns Book4, not Book2 again, so the first call must have created Book2 to
  // reserve it.
  EXPECT_EQ(shared::ReserveBookFile(Dir), Dir + "/Book4.xlsx");
  std::vector<std::string> opened;
  // The hook records the opened path and reports success, so no real program is started.
  shared::SetShellOpen([&](const std::string& target) {
    opened.push_back(target);
    return true;
  });
  const std::string path = shared::SaveAndOpenXlsx(Export(), Dir);
  EXPECT_EQ(path, Dir + "/Book5.xlsx");
  EXPECT_EQ(opened, std::vector<std::string>{path});
  // The saved book is a full package: Data, Properties and the chart sheet.
  EXPECT_EQ(TPackage(path).Names.size(), 3u);
  std::ifstream first(Dir + "/Book1.xlsx");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "mine");
}

TEST_F(XlsxWorkbookTest, ANamedFileIsWrittenThere) {
  shared::TWorkbook book = Export();
  book.FileName = Dir + "/chosen.xlsx";
  std::ofstream(book.FileName) << "old";
  // With ConnectXlsxWorkbook set up, ShowWorkbook writes to the book's own FileName, replacing the
  // "old" content, rather than reserving a BookN name.
  shared::ConnectXlsxWorkbook(Dir);
  shared::SetShellOpen([](const std::string&) { return true; });
  EXPECT_EQ(shared::ShowWorkbook(book), book.FileName);
  EXPECT_EQ(TPackage(book.FileName).Names.front(), "Path Chart");
  EXPECT_FALSE(fs::exists(Dir + "/Book1.xlsx"));
  // Any name containing ".part" would be a temporary file left behind by the replace.
  for (const auto& entry : fs::directory_iterator(Dir))
    EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << "no leftover";
}

// Under a file size limit the book is not written: with the signal ignored, as the programs
// ignore it, the write error is reported; a process that the signal ends leaves nothing either.
// The old book stays whole. Each case runs in a child process.
TEST_F(XlsxWorkbookTest, AFileSizeLimitKeepsTheOldBookAndLeavesNothing) {
  const std::string chosen = Dir + "/chosen.xlsx";
  std::ofstream(chosen) << "old";
  // Runs inside the death-test child. The 2000-byte limit is below the size of the export's
  // package. Exit 3 means WriteXlsx threw std::runtime_error, exit 0 means the write went through.
  const auto write = [&](bool ignore) {
    // With SIGXFSZ ignored, an oversized write fails with an error instead of ending the process.
    if (ignore) shared::IgnoreFileSizeSignal();
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 2000;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    try {
      shared::WriteXlsx(Export(), chosen);
    } catch (const std::runtime_error& error) {
      std::fprintf(stderr, "%s\n", error.what());
      std::exit(3);
    }
    std::exit(0);
  };
  const auto entries = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Dir)) names.push_back(entry.path().filename().string());
    return names;
  };
  // Exit code 3, and the child's stderr must hold the error naming the file and the size limit.
  EXPECT_EXIT(write(true), ::testing::ExitedWithCode(3), "The workbook .*chosen.xlsx cannot be written: the file would pass the limit on file size");
  // Only chosen.xlsx is left in the directory, so no partial or temporary file remains.
  EXPECT_EQ(entries(), std::vector<std::string>{"chosen.xlsx"});
  // Without the ignore, the same write ends the child by SIGXFSZ.
  EXPECT_EXIT(write(false), ::testing::KilledBySignal(SIGXFSZ), "");
  EXPECT_EQ(entries(), std::vector<std::string>{"chosen.xlsx"});
  std::ifstream old(chosen);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "old");
}

// While the library writes, only its own lines on stderr are kept out: what another thread
// prints then, through stdio or straight to descriptor 2, still arrives, and descriptor 2 stays
// where it was.
TEST_F(XlsxWorkbookTest, TheLibrarysLinesAreKeptOutButNoOtherThreads) {
  const std::string caught = Dir + "/stderr.txt";
  // Flushes first so text already buffered for the real stderr does not end up in the capture
  // file.
  std::fflush(stderr);
  // Keeps the original descriptor 2 so it can be restored at the end.
  const int saved = ::dup(STDERR_FILENO);
  const int file = ::open(caught.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(file, 0);
  // Points descriptor 2 at the capture file; the separate descriptor from open is then no longer
  // needed.
  ASSERT_EQ(::dup2(file, STDERR_FILENO), STDERR_FILENO);
  ::close(file);
  // Records the inode that descriptor 2 refers to, to check it still points at the same file while
  // the library writes.
  struct stat before {}, during {};
  ::fstat(STDERR_FILENO, &before);
  // The callback runs during the next book write, which is the WriteXlsx call below.
  shared::WhileNextBookIsWritten([&] {
    // As the library prints.
    std::fprintf(stderr, "[ERROR] library noise\n");
    std::thread other([&] {
      std::fprintf(stderr, "another thread's line\n");
      const char raw[] = "a crash message\n";
      // Writes straight to descriptor 2, bypassing stdio, and checks that every byte arrived.
      EXPECT_EQ(::write(STDERR_FILENO, raw, sizeof raw - 1), ssize_t(sizeof raw - 1));
      ::fstat(STDERR_FILENO, &during);
    });
    other.join();
  });
  shared::WriteXlsx(Export(), Dir + "/book.xlsx");
  std::fprintf(stderr, "after\n");
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  std::ifstream in(caught);
  // Exact match: the library's "[ERROR]" line is absent, while the other thread's lines and the
  // later line come through in order.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "another thread's line\na crash message\nafter\n");
  EXPECT_EQ(during.st_ino, before.st_ino);
  EXPECT_EQ(TPackage(Dir + "/book.xlsx").Names.front(), "Path Chart");
}

TEST_F(XlsxWorkbookTest, FailuresAreReported) {
  // With no shell-open hook, opening cannot succeed, so SaveAndOpenXlsx must throw after saving.
  shared::SetShellOpen(nullptr);
  try {
    shared::SaveAndOpenXlsx(Export(), Dir);
    FAIL() << "no program opened the book";
  } catch (const std::runtime_error& error) {
    // The error names the saved file, Book1.xlsx being the first free name in the empty directory.
    EXPECT_NE(std::string(error.what()).find(Dir + "/Book1.xlsx"), std::string::npos) << error.what();
  }
  EXPECT_TRUE(fs::exists(Dir + "/Book1.xlsx")) << "the saved book stays for the user";
  EXPECT_THROW(shared::WriteXlsx(Export(), Dir + "/missing/dir/book.xlsx"), std::runtime_error);
  try {
    // A missing folder makes the reservation fail, with the attempted path and the system's reason
    // in the message.
    shared::ReserveBookFile(Dir + "/missing");
    ADD_FAILURE() << "a book reserved in a missing folder";
  } catch (const std::runtime_error& error) {
    // The file tried and why it could not be made.
    EXPECT_EQ(std::string(error.what()),
              "Cannot write workbook file \"" + Dir + "/missing/Book1.xlsx\": No such file or directory.");
  }
}

}  // namespace
