// The project information's "[Info]" block, HTML table and workbook rows.
#include <gtest/gtest.h>

#include <sstream>

#include "shared/Complex.h"
#include "shared/ProjectInfo.h"
#include "shared/TabLine.h"
#include "shared/Workbook.h"

namespace {

// Every field is filled, and an empty comment sits between two others, so each test also shows how
// empty comment lines survive.
shared::TProjectInfo Sample() {
  shared::TProjectInfo info;
  info.Title = "Gripper";
  info.Client = "Orvane";
  info.Author = "J. Smit";
  info.Date = "10-12-2026";
  info.Comments = {"first", "", "third"};
  return info;
}

std::string Text(const shared::TProjectInfo& info) {
  std::ostringstream out;
  info.WriteToText(out);
  return out.str();
}

std::string Html(const shared::TProjectInfo& info) {
  std::ostringstream out;
  info.WriteHTML(out);
  return out.str();
}

// SetDefaults takes the date as its argument. The test passes Sample's date and checks that every
// other field and the comments are emptied.
TEST(ProjectInfoTest, SetDefaultsEmptiesAllButTheDate) {
  shared::TProjectInfo info = Sample();
  info.SetDefaults("10-12-2026");
  EXPECT_EQ(info.Title, "");
  EXPECT_EQ(info.Client, "");
  EXPECT_EQ(info.Author, "");
  EXPECT_EQ(info.Date, "10-12-2026");
  EXPECT_TRUE(info.Comments.empty());
}

std::vector<std::string> Section(const shared::TProjectInfo& info) {
  shared::TTabLines lines;
  info.WriteInfoSection(lines);
  return lines.Lines;
}

// The reader starts from Sample's values, so a field the reader failed to reset would still show
// them. Checking for empty fields below proves that each one is overwritten.
shared::TProjectInfo ReadSection(const std::vector<std::string>& text, const std::string& today = "today") {
  shared::TTabLines lines;
  lines.Lines = text;
  shared::TProjectInfo info = Sample();
  info.ReadInfoSection(lines, today);
  return info;
}

// The section holds one tab-separated record of the four fields, then one line per comment,
// including the empty one, between "[Info>" and "<Info]".
TEST(ProjectInfoTest, InfoSectionIsOneRecordThenOneLinePerComment) {
  EXPECT_EQ(Section(Sample()), (std::vector<std::string>{"[Info>", "Gripper\tOrvane\tJ. Smit\t10-12-2026",
                                                         "first", "", "third", "<Info]"}));
}

TEST(ProjectInfoTest, InfoSectionRoundTripsEmptyTitleAndComments) {
  shared::TProjectInfo info = Sample();
  info.Title = "";
  info.Author = "";
  info.Comments = {"", "middle", ""};
  const auto text = Section(info);
  // Empty fields keep their tabs, so the record always has four fields in their places.
  EXPECT_EQ(text[1], "\tOrvane\t\t10-12-2026");
  shared::TTabLines lines;
  // The section is read after another one and is followed by a third, so the reader has to find it
  // by name and stop at its own closing mark. Otherwise "not a comment" would be taken as a
  // comment.
  lines.Lines = {"[Header>", "0\tQuillon", "<Header]"};
  lines.Lines.insert(lines.Lines.end(), text.begin(), text.end());
  lines.Lines.push_back("[Next>");
  lines.Lines.push_back("not a comment");
  lines.Lines.push_back("<Next]");
  shared::TProjectInfo back;
  back.ReadInfoSection(lines, "today");
  EXPECT_EQ(back.Title, "");
  EXPECT_EQ(back.Client, "Orvane");
  EXPECT_EQ(back.Author, "");
  EXPECT_EQ(back.Date, "10-12-2026");
  EXPECT_EQ(back.Comments, (std::vector<std::string>{"", "middle", ""}));

  shared::TProjectInfo empty;
  empty.Date = "";
  // With every field empty the record is three tabs and no comment lines follow. Read back, this
  // gives no comments at all, not one empty comment.
  EXPECT_EQ(Section(empty), (std::vector<std::string>{"[Info>", "\t\t\t", "<Info]"}));
  const shared::TProjectInfo emptyBack = ReadSection(Section(empty));
  EXPECT_EQ(emptyBack.Title + emptyBack.Client + emptyBack.Author + emptyBack.Date, "");
  EXPECT_TRUE(emptyBack.Comments.empty());
}

// Comments typed as a section's start or end stay comments: written with a TAB after them, so no
// line but the section's own marks reads as one (the animator's document would read as cut
// short, and a section of that name could be found among the comments), and read back as typed.
TEST(ProjectInfoTest, InfoSectionTextLikeASectionMarkStaysText) {
  // The title looks like a mark but is followed by the record's tabs. Only the comments that would
  // read as a mark of some section, including the lower-case "<info]", get a trailing tab. "[]",
  // "<>", "[x> y", "<" and "[" form no mark and are written as typed.
  shared::TProjectInfo info = Sample();
  info.Title = "[Quillon>";
  info.Client = info.Author = info.Date = "";
  info.Comments = {"<Info]", "[Joints>", "<info]", "[]", "<>", "[x> y", "<", "["};
  const std::vector<std::string> text = Section(info);
  EXPECT_EQ(text, (std::vector<std::string>{"[Info>", "[Quillon>\t\t\t", "<Info]\t", "[Joints>\t", "<info]\t",
                                            "[]", "<>", "[x> y", "<", "[", "<Info]"}));
  std::vector<std::string> document = {"[Header>", "0\tQuillon", "<Header]"};
  document.insert(document.end(), text.begin(), text.end());
  for (const char* line : {"[Joints>", "A\t0\t0", "<Joints]"}) document.push_back(line);
  const shared::TProjectInfo back = ReadSection(document);
  EXPECT_EQ(back.Title, "[Quillon>");
  EXPECT_EQ(back.Comments, info.Comments);
  shared::TTabLines lines;
  lines.Lines = document;
  // The document's real Joints section is still found, with its first record, so none of the
  // comments was taken for its start.
  ASSERT_TRUE(lines.FindSection("Joints"));
  ASSERT_TRUE(lines.ReadLine());
  EXPECT_EQ(lines.GetString(""), "A");
}

TEST(ProjectInfoTest, InfoSectionReadingFallsBackToDefaults) {
  // With no Info section, Date takes the given day and the other fields are emptied over Sample's
  // values.
  const shared::TProjectInfo none = ReadSection({"[Header>", "0\tQuillon", "<Header]"}, "9-12-2026");
  EXPECT_EQ(none.Title, "");
  EXPECT_EQ(none.Client, "");
  EXPECT_EQ(none.Date, "9-12-2026") << "no section: today's date";
  EXPECT_TRUE(none.Comments.empty());

  // A record of one field leaves the other three empty. The date is not replaced by today here;
  // that happens only when the record line is missing, as in the bare section below.
  const shared::TProjectInfo shortRecord = ReadSection({"[INFO>", "Title only", "<info]"});
  EXPECT_EQ(shortRecord.Title, "Title only") << "section names ignore case";
  EXPECT_EQ(shortRecord.Date, "") << "a record without a date gives an empty date";
  EXPECT_TRUE(shortRecord.Comments.empty());

  const shared::TProjectInfo bare = ReadSection({"[Info>", "<Info]"});
  EXPECT_EQ(bare.Date, "today");
  EXPECT_EQ(bare.Title, "");
}

// Each tab, carriage return or line feed inside a field becomes one blank when written. For
// example "\r\n" gives two blanks, so the fields cannot shift and the lines cannot split.
TEST(ProjectInfoTest, InfoSectionFieldsCannotShift) {
  shared::TProjectInfo info;
  info.Title = "a\tb";
  info.Client = "line\r\nbreak";
  info.Author = "x";
  info.Date = "d";
  info.Comments = {"one\ntwo", "tab\there"};
  const auto text = Section(info);
  EXPECT_EQ(text,
            (std::vector<std::string>{"[Info>", "a b\tline  break\tx\td", "one two", "tab here", "<Info]"}));
  const shared::TProjectInfo back = ReadSection(text);
  EXPECT_EQ(back.Client, "line  break");
  EXPECT_EQ(back.Author, "x");
  EXPECT_EQ(back.Date, "d");
  EXPECT_EQ(back.Comments, (std::vector<std::string>{"one two", "tab here"}));
}

// The block is the "[Info]" line, a 0, the four fields, the comment count (3 here), then each
// comment, every line ending in CR LF.
TEST(ProjectInfoTest, InfoBlockIsOneItemPerLine) {
  EXPECT_EQ(Text(Sample()),
            "[Info]\r\n0\r\nGripper\r\nOrvane\r\nJ. Smit\r\n10-12-2026\r\n3\r\nfirst\r\n\r\nthird\r\n");
}

TEST(ProjectInfoTest, InfoBlockRoundTripsEmptyTitleAndComments) {
  shared::TProjectInfo info = Sample();
  info.Title = "";
  info.Comments = {"", "middle", ""};
  // The "[Next]" line after the block shows that the reader stops after the counted comments and
  // leaves the rest of the stream unread.
  std::istringstream in(Text(info) + "[Next]\r\n");
  shared::TProjectInfo back;
  back.ReadFromText(in);
  EXPECT_EQ(back.Title, "");
  EXPECT_EQ(back.Client, "Orvane");
  EXPECT_EQ(back.Author, "J. Smit");
  EXPECT_EQ(back.Date, "10-12-2026");
  EXPECT_EQ(back.Comments, (std::vector<std::string>{"", "middle", ""}));
  std::string next;
  std::getline(in, next);
  EXPECT_EQ(next, "[Next]\r") << "the reader takes exactly its own lines";
}

// Lines ending in a bare line feed read the same, and the one comment read replaces Sample's
// three.
TEST(ProjectInfoTest, InfoBlockReadsLineFeedFilesAndReplacesOldComments) {
  std::istringstream in("[Info]\n0\nT\nC\nA\nD\n1\nonly\n");
  shared::TProjectInfo info = Sample();
  info.ReadFromText(in);
  EXPECT_EQ(info.Title, "T");
  EXPECT_EQ(info.Date, "D");
  EXPECT_EQ(info.Comments, std::vector<std::string>{"only"});
}

// The inputs are a wrong heading, an empty stream and a lower-case heading. Unlike section names,
// the heading is compared with case. Each one raises EFileReadError before any field is changed.
TEST(ProjectInfoTest, WrongFirstLineRaisesAndKeepsTheFields) {
  for (const char* text : {"[Infos]\r\n0\r\n", "", "[info]\r\n"}) {
    std::istringstream in(text);
    shared::TProjectInfo info = Sample();
    try {
      info.ReadFromText(in);
      FAIL() << "no exception for " << text;
    } catch (const shared::EFileReadError& error) {
      EXPECT_STREQ(error.what(), "File read error in TProjectInfoDialog !");
    }
    EXPECT_EQ(info.Title, "Gripper");
    EXPECT_EQ(info.Comments.size(), 3u);
  }
}

// The count promises far more comments than the stream holds. Reading ends quietly at the end of
// input, keeping the one comment read and raising nothing.
TEST(ProjectInfoTest, CutOffBlockEndsTheComments) {
  std::istringstream in("[Info]\r\n0\r\nT\r\nC\r\nA\r\nD\r\n100000000\r\none\r\n");
  shared::TProjectInfo info;
  info.ReadFromText(in);
  EXPECT_EQ(info.Comments, std::vector<std::string>{"one"});
}

TEST(ProjectInfoTest, LineBreaksAndTabsInFieldsBecomeBlanks) {
  shared::TProjectInfo info;
  info.Title = "two\r\nlines";
  info.Client = "a\tb";
  info.Author = "x\ny";
  info.Date = "d\r";
  info.Comments = {"c\td", "e\nf"};
  EXPECT_EQ(Text(info), "[Info]\r\n0\r\ntwo  lines\r\na b\r\nx y\r\nd \r\n2\r\nc d\r\ne f\r\n");
  std::istringstream in(Text(info));
  shared::TProjectInfo back;
  back.ReadFromText(in);
  EXPECT_EQ(back.Title, "two  lines");
  EXPECT_EQ(back.Comments, (std::vector<std::string>{"c d", "e f"}));
  // Each of tab, CR and LF maps to one blank, so the length is kept.
  EXPECT_EQ(shared::OneLineField("\t\r\n"), "   ");
}

// The title row has no CR LF after it, so the Client row follows on the same line. Each comment
// gets "<br>", and the empty one becomes a bare "<br>".
TEST(ProjectInfoTest, HtmlBlockLineForLine) {
  EXPECT_EQ(Html(Sample()),
            "<table border=\"1\" bordercolor=\"#000000\" width=\"100%\">\r\n"
            "<tr><td width=\"100%\" colspan=\"2\"><font face=\"Arial\" size=\"4\">Gripper</font></td></tr>"
            "<tr><td>Client: </td><td>Orvane</td></tr>\r\n"
            "<tr><td>Author: </td><td>J. Smit</td></tr>\r\n"
            "<tr><td>Date: </td><td>10-12-2026</td></tr>\r\n"
            "<tr><td colspan=\"2\" bgcolor=\"#FFFFFF\"><p>\r\n"
            "first<br>\r\n"
            "<br>\r\n"
            "third<br>\r\n"
            "</p></td></tr>\r\n"
            "</table>\r\n"
            "<p></p>\r\n");
}

// With every field empty only the table's opening and closing are written. A lone title row is
// followed directly by "</table>".
TEST(ProjectInfoTest, HtmlBlockLeavesOutEmptyFields) {
  shared::TProjectInfo info;
  EXPECT_EQ(Html(info),
            "<table border=\"1\" bordercolor=\"#000000\" width=\"100%\">\r\n</table>\r\n<p></p>\r\n");
  info.Title = "Only";
  EXPECT_EQ(
      Html(info),
      "<table border=\"1\" bordercolor=\"#000000\" width=\"100%\">\r\n"
      "<tr><td width=\"100%\" colspan=\"2\"><font face=\"Arial\" size=\"4\">Only</font></td></tr></table>\r\n"
      "<p></p>\r\n");
}

// &, <, > and " are escaped, and comment text is escaped before its own "<br>" is added. Single
// quotes and bytes above 127 pass through unchanged.
TEST(ProjectInfoTest, HtmlBlockEscapesTheTexts) {
  shared::TProjectInfo info;
  info.Client = "Smit & <Zonen> \"BV\"";
  info.Comments = {"a<br>b"};
  const std::string html = Html(info);
  EXPECT_NE(html.find("<tr><td>Client: </td><td>Smit &amp; &lt;Zonen&gt; &quot;BV&quot;</td></tr>\r\n"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("a&lt;br&gt;b<br>\r\n"), std::string::npos) << html;
  EXPECT_EQ(shared::HtmlEscape("plain text 'as is' \xE9"), "plain text 'as is' \xE9");
}

// WriteToExcel writes four rows from the given row and moves row past them (1 to 5). The synthesis
// fill colours columns 1 to 4, and the animator fill columns 1 to 3, as the checks on row 4 show.
TEST(ProjectInfoTest, WorkbookRowsFromTheGivenRow) {
  shared::TWorkbook book;
  shared::TWorksheet& sheet = book.AddSheet("Properties");
  int row = 1;
  Sample().WriteToExcel(row, sheet, shared::kSynthesisInfoFill);
  EXPECT_EQ(row, 5);
  const std::pair<int, const char*> cells[] = {
      {1, "Title: Gripper"}, {2, "Client: Orvane"}, {3, "Author: J. Smit"}, {4, "Date: 10-12-2026"}};
  for (const auto& [r, text] : cells) {
    ASSERT_NE(sheet.Cell(r, 1), nullptr);
    EXPECT_EQ(sheet.Cell(r, 1)->Text, text);
    // The first member of the format is true only for the title row; every cell has fill 36.
    EXPECT_EQ(sheet.Format(r, 1), (shared::TCellFormat{r == 1, 36}));
  }
  EXPECT_EQ(sheet.Format(4, 4).FillColorIndex, 36);
  EXPECT_EQ(sheet.Format(4, 5).FillColorIndex, 0);
  EXPECT_EQ(sheet.Format(5, 1).FillColorIndex, 0);
  EXPECT_EQ(sheet.Cell(5, 1), nullptr) << "comments are not written";

  shared::TWorksheet& other = book.AddSheet("Other");
  row = 1;
  shared::TProjectInfo().WriteToExcel(row, other, shared::kAnimatorInfoFill);
  EXPECT_EQ(other.Cell(1, 1)->Text, "Title: ");
  EXPECT_EQ(other.Format(4, 3).FillColorIndex, 36);
  EXPECT_EQ(other.Format(4, 4).FillColorIndex, 0);
}

}  // namespace
