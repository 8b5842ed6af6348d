// synthtool's project file: a generated project opened, resaved twice to the same bytes, and
// the STATUS of damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/SynthtoolRun.h"

namespace {

using namespace synthtool_test;

class SynthtoolProjectTest : public TSynthtoolFixture {
 protected:
  SynthtoolProjectTest() : TSynthtoolFixture("synthtool_project") {}
};

TEST_F(SynthtoolProjectTest, GeneratedProjectOpensAndResavesToTheSameBytes) {
  WriteBytes(dir / "curve.txt", kShortCurve);
  const TRun generated = Run("generate " + Quote(dir / "curve.txt") + " --type 7 --budget 3000 --seed 3 --list " +
                             Quote(dir / "list.txt") + " --project " + Quote(dir / "p.vesk"));
  ASSERT_EQ(generated.status, 0) << generated.err;

  // The project's list is the generated list, as "list" prints it.
  const TRun listed = Run("list " + Quote(dir / "list.txt"));
  ASSERT_EQ(listed.status, 0) << listed.err;
  const TRun opened = Run("project " + Quote(dir / "p.vesk"));
  ASSERT_EQ(opened.status, 0) << opened.err;
  EXPECT_EQ(opened.out, "STATUS 0\n" + listed.out);
  EXPECT_NE(listed.out, "COUNT 0\n");

  ASSERT_EQ(Run("resave " + Quote(dir / "p.vesk") + " " + Quote(dir / "q.vesk")).status, 0);
  ASSERT_EQ(Run("resave " + Quote(dir / "q.vesk") + " " + Quote(dir / "r.vesk")).status, 0);
  EXPECT_EQ(ReadBytes(dir / "r.vesk"), ReadBytes(dir / "q.vesk"));
  EXPECT_EQ(Run("project " + Quote(dir / "r.vesk")).out, opened.out);

  // Tampered, truncated before the checksum, missing: the status, and no list after a refusal.
  const std::string bytes = ReadBytes(dir / "q.vesk");
  std::string tampered = bytes;
  tampered[tampered.find("[Info]") + 7] ^= 1;
  WriteBytes(dir / "tampered.vesk", tampered);
  const std::string truncated = bytes.substr(0, bytes.find("[Canvas2D]") + 12);
  WriteBytes(dir / "truncated.vesk", truncated);
  // The refusal of a file cut short goes on to say where it ends: at its last line.
  const std::string lastLine = std::to_string(std::count(truncated.begin(), truncated.end(), '\n'));
  // Cut after a whole line "0": the checksum does not match, and the file is cut short all the same.
  const std::string atZero = bytes.substr(0, bytes.find("\n0\r\n", bytes.find("[Canvas2D]")) + 4);
  WriteBytes(dir / "atzero.vesk", atZero);
  const std::string zeroLine = std::to_string(std::count(atZero.begin(), atZero.end(), '\n'));
  struct TCase {
    const char* file;
    const char* out;
    std::string err;
  };
  for (const TCase& c : {TCase{"tampered.vesk", "STATUS 1\n", "This is not a valid Vesk file !\n"},
                         TCase{"truncated.vesk", "STATUS 3\n",
                               "File read error in TCanvas2D!\nThe file ends at line " + lastLine +
                                   ", inside the views: it was cut short.\n"},
                         TCase{"atzero.vesk", "STATUS 1\n",
                               "File read error in TCanvas2D!\nThe file ends at line " + zeroLine +
                                   ", inside the views: it was cut short.\n"},
                         TCase{"none.vesk", "STATUS 2\n", "This is not a valid Vesk file !\n"}}) {
    const TRun run = Run(std::string("project ") + Quote(dir / c.file));
    EXPECT_EQ(run.status, 1) << c.file;
    EXPECT_EQ(run.out, c.out) << c.file;
    EXPECT_EQ(run.err, c.err) << c.file;
  }
  // A refused project writes nothing.
  EXPECT_EQ(Run("resave " + Quote(dir / "tampered.vesk") + " " + Quote(dir / "s.vesk")).status, 1);
  EXPECT_FALSE(fs::exists(dir / "s.vesk"));
  EXPECT_EQ(Run("project").status, 2);
  EXPECT_EQ(Run("resave " + Quote(dir / "q.vesk")).status, 2);
}

}  // namespace
