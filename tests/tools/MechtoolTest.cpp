// mechtool run as a user runs it: preset documents that survive a round trip byte for byte, the
// header check's answers, and refusals that leave nothing written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "MechtoolRun.h"
#include "tests/animator/engine/DamagedDocuments.h"

namespace {

using namespace mechtool_test;

// Tests that start the mechtool executable through the fixture's Run, each in its own fresh folder
// dir, and check its exit status, stdout and stderr. Input documents are written byte for byte
// with WriteBytes, often opened by Header, and results are read back with ReadBytes. "new" writes
// a preset, "roundtrip" reads a document and saves it again, and "header" prints a number for a
// file's header. FileCount and fs::exists check that refused or failing runs leave nothing behind.
class MechtoolTest : public TMechtoolFixture {
 protected:
  MechtoolTest() : TMechtoolFixture("mechtool") {}

  // The files the tool left in dir.
  int FileCount() const {
    // Counts every entry in dir, folders included. Since dir starts empty for each test, 0 means a
    // run created nothing at all.
    return static_cast<int>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
  }
};

// Wraps a record in the CRLF-ended header lines; for example, Header("-96") gives
// "[Quillon>\r\n-96\r\n<Quillon]\r\n".
std::string Header(const std::string& record) { return "[Quillon>\r\n" + record + "\r\n<Quillon]\r\n"; }

TEST_F(MechtoolTest, EveryPresetSurvivesRoundTripByteForByte) {
  // The same two paths are reused for every type, so each pass overwrites the files from the pass
  // before.
  for (const int type : {0, 1, 2, 3, 5, 6, 7, 9, 10, 11, 12, 13, 4}) {
    SCOPED_TRACE(type);
    const fs::path first = dir / "first.mech";
    const fs::path second = dir / "second.mech";
    TRun run = Run("new " + std::to_string(type) + " " + Quote(first));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    run = Run("roundtrip " + Quote(first) + " " + Quote(second));
    ASSERT_EQ(run.status, 0) << run.err;
    // Equal bytes means reading and saving again reproduces every section, the order of the
    // sections and the final checksum line.
    EXPECT_EQ(ReadBytes(second), ReadBytes(first));
    run = Run("header " + Quote(second));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "1\n");
  }
}

// The animator writes the mechanism content first and its project information after it.
TEST_F(MechtoolTest, NewDocumentEndsWithEmptyProjectInformation) {
  const fs::path path = dir / "four.mech";
  ASSERT_EQ(Run("new 0 " + Quote(path)).status, 0);
  const std::string text = ReadBytes(path);
  // rfind with start position 0 tests for a prefix: the file must begin with header record 0 and
  // then the joints, starting with A.
  EXPECT_EQ(text.rfind("[Quillon>\r\n0\r\n<Quillon]\r\n[Joints>\r\nA\t", 0), 0u) << text;
  const size_t info = text.find("\r\n<DXF]\r\n[Info>\r\n\t\t\t\r\n<Info]\r\n");
  ASSERT_NE(info, std::string::npos) << text;
  // After the empty project information only digits and line breaks may follow.
  EXPECT_EQ(text.find_first_not_of("0123456789\r\n",
                                   info + std::string("\r\n<DXF]\r\n[Info>\r\n\t\t\t\r\n<Info]\r\n").size()),
            std::string::npos)
      << "only the checksum follows the project information";
  EXPECT_NE(text.find("\r\n[Links>\r\nAD\tPP\t0\t1\r\n"), std::string::npos);
  // Reals are saved with a leading space, 14 decimals and a four-digit exponent; 6.28318530717959
  // is 2π written that way.
  EXPECT_NE(
      text.find("\r\n[Input A>\r\n0\t 1.00000000000000E+0000\t 6.28318530717959E+0000\r\n<Input A]\r\n"),
      std::string::npos);
  // The last line is the keyed checksum.
  const size_t last = text.rfind("\r\n", text.size() - 3);
  // Searching back from size - 3 skips the final "\r\n", so last is the break before the last line
  // and last + 2 is that line's first character.
  EXPECT_EQ(text.substr(last + 2).find_first_not_of("0123456789\r\n"), std::string::npos);
  // No ".~saving" file is left behind.
  EXPECT_EQ(FileCount(), 1);
}

TEST_F(MechtoolTest, RoundTripKeepsProjectInformationAndReadsOldDocuments) {
  const fs::path in = dir / "old.mech";
  // An old layout, with project information first and header -96, must still read.
  WriteBytes(in, "[Info>\r\nCrank\tOrvane\tme\t1.2.2003\r\nfirst note\r\n\r\n<Info]\r\n" + Header("-96") +
                     "[Joints>\r\nA\t0\t0\r\nB\t0\t1\r\n<Joints]\r\n[Links>\r\nAB\t1\t0\t1\r\n<Links]\r\n");
  const fs::path out = dir / "new.mech";
  const TRun run = Run("roundtrip " + Quote(in) + " " + Quote(out));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string text = ReadBytes(out);
  // Whatever header the input had, the rewritten file opens with header 0.
  EXPECT_EQ(text.rfind("[Quillon>\r\n0\r\n<Quillon]\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("\r\n<DXF]\r\n[Info>\r\nCrank\tOrvane\tme\t1.2.2003\r\nfirst note\r\n\r\n<Info]\r\n"),
            std::string::npos)
      << text;
  // The old four-field link record is written back in the current form.
  EXPECT_NE(text.find("\r\nAB\tPS\t1\t0\r\n"), std::string::npos) << text;
}

// A document whose comments an earlier build wrote as they were typed ("[Joints>", "<Info]")
// reads as far as its first false end; saved once, it keeps what was read with the comment that
// looks like a section's start written so that it opens none, and reads back the same, whole,
// from then on.
TEST_F(MechtoolTest, CommentsLikeSectionMarksReadBackTheSameOnceSaved) {
  const fs::path in = dir / "old.mech";
  WriteBytes(in, Header("-96") + "[Joints>\r\nA\t0\t0\r\nB\t0\t1\r\n<Joints]\r\n[Links>\r\nAB\t1\t0\t1\r\n<Links]\r\n" +
                     "[Info>\r\nCrank\tOrvane\tme\t1.2.2003\r\n[Joints>\r\n<Info]\r\nnote\r\n<Info]\r\n");
  const fs::path once = dir / "once.mech";
  const fs::path twice = dir / "twice.mech";
  ASSERT_EQ(Run("roundtrip " + Quote(in) + " " + Quote(once)).status, 0);
  // The tab added after "[Joints>" keeps that comment line from opening a section when the file is
  // read again. Text after the first "<Info]" is not kept.
  EXPECT_NE(ReadBytes(once).find("\r\n[Info>\r\nCrank\tOrvane\tme\t1.2.2003\r\n[Joints>\t\r\n<Info]\r\n"),
            std::string::npos)
      << ReadBytes(once);
  const TRun again = Run("roundtrip " + Quote(once) + " " + Quote(twice));
  ASSERT_EQ(again.status, 0);
  EXPECT_EQ(again.err, "");
  // A second save gives the same bytes as the first, so the rewritten comments are stable.
  EXPECT_EQ(ReadBytes(twice), ReadBytes(once));
}

TEST_F(MechtoolTest, HeaderAnswers) {
  struct TCase {
    std::string text;
    const char* answer;
  };
  // Every answer, negative ones included, is printed with status 0 and nothing on stderr: header
  // reports what it finds instead of refusing.
  const TCase cases[] = {
      {"no header\r\n", "-2\n"}, {"[Quillon>\r\n<Quillon]\r\n", "0\n"},
      {Header("0"), "1\n"},      {Header("0\tvesk"), "2\n"},
      {Header("-96"), "-3\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    WriteBytes(dir / "doc.mech", c.text);
    const TRun run = Run("header " + Quote(dir / "doc.mech"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, c.answer);
    EXPECT_EQ(run.err, "");
  }
}

TEST_F(MechtoolTest, UnreadableDocumentsWriteNothing) {
  struct TCase {
    std::string text;
    std::string error;
  };
  // Header records "1" and "-97" both ask for a newer version. A file without any header is
  // rejected as invalid.
  const TCase cases[] = {
      {Header("1"), "Error: You need a new version of Quillon to read this data!\n"},
      {Header("-97"), "Error: You need a new version of Quillon to read this data!\n"},
      {"[Joints>\r\n<Joints]\r\n", "Error: This is invalid Quillon mechanism data!\n"},
  };
  const fs::path in = dir / "in.mech";
  const fs::path out = dir / "out.mech";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    WriteBytes(in, c.text);
    const TRun run = Run("roundtrip " + Quote(in) + " " + Quote(out));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.error);
    EXPECT_EQ(run.out, "");
    // A refused read must not create the target, not even an empty one.
    EXPECT_FALSE(fs::exists(out));
  }
  const TRun missing = Run("roundtrip " + Quote(dir / "gone.mech") + " " + Quote(out));
  EXPECT_EQ(missing.status, 1);
  // The message names the full path as given, followed by " does not exist!".
  EXPECT_EQ(missing.err, (dir / "gone.mech").string() + " does not exist!\n");
  // A missing file fails with status 1, unlike a file that merely lacks a header, which answers -2
  // with status 0.
  const TRun header = Run("header " + Quote(dir / "gone.mech"));
  EXPECT_EQ(header.status, 1);
  EXPECT_EQ(header.out, "");
  EXPECT_FALSE(fs::exists(out));
}

// The log goes to stderr: a damaged document gives its warnings, each naming the file, and is
// still written; a whole one gives none.
TEST_F(MechtoolTest, RoundTripOfDamagedDocumentsWarns) {
  const std::vector<std::string> clean = damaged::FourBarLines();
  const fs::path in = dir / "in.mech";
  const fs::path out = dir / "out.mech";
  for (const damaged::TCase& c : damaged::Cases()) {
    SCOPED_TRACE(c.Name);
    // Each case's text is made from the clean four-bar lines; Expected lists the warnings, each
    // naming the input path.
    WriteBytes(in, c.Text(clean));
    const TRun run = Run("roundtrip " + Quote(in) + " " + Quote(out));
    EXPECT_EQ(run.status, 0);
    std::string expected;
    for (const std::string& line : damaged::Expected(c, in.string())) expected += line + "\n";
    EXPECT_EQ(run.err, expected);
    EXPECT_TRUE(fs::exists(out));
    // Removing the output makes the next case's exists check depend on that case's own run.
    fs::remove(out);
  }
}

TEST_F(MechtoolTest, MissingDrawingWarnsAndKeepsItsName) {
  const fs::path in = dir / "in.mech";
  WriteBytes(in, Header("0") +
                     "[Joints>\r\nA\t0\t0\r\n<Joints]\r\n[Links>\r\nA\tP\t0\t0\r\n<Links]\r\n"
                     "[DXF>\r\nparts/frame.dxf\tA\t0\t0\t0\r\n<DXF]\r\n");
  const fs::path out = dir / "out.mech";
  const TRun run = Run("roundtrip " + Quote(in) + " " + Quote(out));
  ASSERT_EQ(run.status, 0);
  // The warning resolves the relative drawing path against the document's folder.
  EXPECT_EQ(run.err, "[Warning] " + (dir / "parts" / "frame.dxf").string() + " does not exist!\n");
  // The saved document still keeps the name as it was written.
  EXPECT_NE(ReadBytes(out).find("\r\n[DXF>\r\nparts/frame.dxf\tA\t"), std::string::npos);
}

TEST_F(MechtoolTest, WrongArgumentsAndUnwritableTargets) {
  // The whole usage text must match exactly, so any change to the tool's commands has to be made
  // here too.
  const std::string usage =
      "usage: mechtool new TYPE OUT\n"
      "       mechtool header FILE\n"
      "       mechtool roundtrip IN OUT\n"
      "       mechtool solve FILE [--steps N]\n"
      "       mechtool solve --preset TYPE [--steps N]\n"
      "       mechtool fit DOC OUT [--passes N] [--mode M] [--steps S]\n"
      "       mechtool export xlsx|avi|html DOC OUT [--steps N]\n"
      "       mechtool export avi DOC OUT [--steps N] [--wav FILE.wav]\n"
      "       mechtool export bmp|jpeg DOC OUT [--steps N] [--step K]\n";
  // Bad calls covered: no command, missing operands, a non-numeric type, an unknown command and an
  // extra operand. Each gets status 2 and the usage.
  for (const std::string& args : {std::string(""), std::string("new"), std::string("new 0"),
                                  std::string("new x ") + Quote(dir / "x.mech"), std::string("show a"),
                                  std::string("header a b"), std::string("roundtrip a")}) {
    SCOPED_TRACE(args);
    const TRun run = Run(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, usage);
    EXPECT_EQ(FileCount(), 0);
  }
  const TRun run = Run("new 0 " + Quote(dir / "no" / "such" / "folder.mech"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("folder.mech"), std::string::npos) << run.err;
  // FileCount also counts folders, so this shows that the missing folders were not created either.
  EXPECT_EQ(FileCount(), 0);
}

}  // namespace
