// The animator's program information: values at creation, language switch, help opening.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>

#include "shared/ProgramInfo.h"
#include "shared/ShellOpen.h"

namespace {

namespace fs = std::filesystem;
using shared::TProgramInfo;

// The expected folder is that of the running executable, resolved through /proc/self/exe with
// links followed and ending in a slash, so each path field below is that folder plus a bare file
// name, and DataDir starts out equal to ExeDir.
TEST(ProgramInfoTest, HoldsTheProductDataAtCreation) {
  const TProgramInfo info;
  const std::string exeDir = fs::canonical("/proc/self/exe").parent_path().string() + "/";
  EXPECT_EQ(info.ExeDir, exeDir);
  EXPECT_EQ(info.DataDir, exeDir);
  EXPECT_EQ(info.LastFile, "");
  EXPECT_EQ(info.DefaultIni, exeDir + "Default.ini");
  EXPECT_EQ(info.ManualPath, exeDir + "vesk_manual.pdf");
  EXPECT_EQ(info.HelpPath, exeDir + "quillon_help.chm");
  EXPECT_EQ(info.ProductWord, "Quillon");
  EXPECT_EQ(info.FileFormatVersion, 0);
  EXPECT_EQ(info.DefaultName, "Untitled");
  EXPECT_EQ(info.Extension, "mech");
  EXPECT_EQ(info.Title, "Quillon Animator");
  EXPECT_EQ(info.Version, "2.1.4");
  EXPECT_EQ(info.LanguageCode, "en");
  EXPECT_EQ(info.LanguageIndex, 0);
  // Only the scheme prefix of Mail is fixed; MailWithSubject must be Mail followed by a subject
  // made of the title and version, so changing either of those also changes this expected value.
  EXPECT_EQ(info.Mail.rfind("mailto:", 0), 0u);
  EXPECT_EQ(info.MailWithSubject, info.Mail + "?subject=Quillon Animator 2.1.4");
  EXPECT_FALSE(info.ProductURL.empty());
  EXPECT_FALSE(info.FeedbackURL.empty());
  EXPECT_FALSE(info.Notice.empty());
  // The test runs in the C locale, whose short date is MM/DD/YY.
  EXPECT_TRUE(std::regex_match(info.BuildDate, std::regex(R"(\d\d/\d\d/\d\d)"))) << info.BuildDate;
}

// The indices 5, -1 and 2 are all outside the known range of 0 and 1. Each one leaves the index,
// the code and the three language-dependent values as they were.
TEST(ProgramInfoTest, SwitchesLanguageOnlyForKnownIndices) {
  TProgramInfo info;
  const std::string help = info.HelpPath;
  const std::string manual = info.ManualPath;
  const std::string feedback = info.FeedbackURL;
  for (const int bad : {5, -1, 2}) {
    info.SetLanguage(bad);
    EXPECT_EQ(info.LanguageIndex, 0);
    EXPECT_EQ(info.LanguageCode, "en");
    EXPECT_EQ(info.HelpPath, help);
    EXPECT_EQ(info.ManualPath, manual);
    EXPECT_EQ(info.FeedbackURL, feedback);
  }
  // PickByLanguage picks its entry by LanguageIndex, so at index 0 it gives the first entry of the
  // list.
  EXPECT_EQ(info.PickByLanguage({"Units", "Eenheden"}), "Units");

  // Switching to 1 changes the feedback address but not the help path, which stays the one set at
  // creation.
  info.SetLanguage(1);
  EXPECT_EQ(info.LanguageIndex, 1);
  EXPECT_EQ(info.LanguageCode, "nl");
  EXPECT_NE(info.FeedbackURL, feedback);
  EXPECT_EQ(info.HelpPath, help);
  EXPECT_EQ(info.PickByLanguage({"Units", "Eenheden"}), "Eenheden");
  EXPECT_EQ(info.PickByLanguage({"Units"}), "Units");  // no Dutch entry: the English one
  // An empty list gives an empty string rather than an error.
  EXPECT_EQ(info.PickByLanguage({}), "");

  // Switching back gives exactly the first feedback address again, so a language switch can be
  // undone.
  info.SetLanguage(0);
  EXPECT_EQ(info.FeedbackURL, feedback);
}

// Replaces the desktop opener with one that records each target and answers success, so no real
// program is started and the tests can see what would have been opened.
class ProgramInfoHelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shared::SetShellOpen([this](const std::string& target) {
      opened.push_back(target);
      return true;
    });
  }
  // The opener must be reset here because its lambda captures this. A later call through the
  // shared opener would otherwise reach a destroyed fixture.
  void TearDown() override {
    shared::SetShellOpen({});
    if (!helpFile.empty()) fs::remove(helpFile);
  }
  std::vector<std::string> opened;
  fs::path helpFile;
};

TEST_F(ProgramInfoHelpTest, OpensAnExistingHelpFileThroughTheDesktop) {
  TProgramInfo info;
  // The process id in the name keeps test runs at the same time from sharing one file; TearDown
  // removes it.
  helpFile = fs::temp_directory_path() / ("quillon_help_" + std::to_string(::getpid()) + ".chm");
  std::ofstream(helpFile) << "help";
  info.HelpPath = helpFile.string();
  EXPECT_EQ(info.ShowHelp(), TProgramInfo::THelpShown::Shown);
  EXPECT_EQ(info.ShowHelpTopic("units.html"), TProgramInfo::THelpShown::Shown);
  // Both calls open the help file itself: the topic is not added to the target, which equals
  // HelpPath each time.
  EXPECT_EQ(opened, (std::vector<std::string>{info.HelpPath, info.HelpPath}));
}

// Nothing is opened without a help file, and the answer says which of the two is missing: the
// file, or a program for it.
TEST_F(ProgramInfoHelpTest, SaysWhyWithoutHelpFileOrDesktop) {
  TProgramInfo info;
  info.HelpPath = (fs::temp_directory_path() / "no_such_quillon_help.chm").string();
  EXPECT_EQ(info.ShowHelpTopic("units.html"), TProgramInfo::THelpShown::Missing);
  EXPECT_EQ(info.ShowHelp(), TProgramInfo::THelpShown::Missing);
  // An existing folder still gives Missing, so a path counts only when it names a file.
  info.HelpPath = fs::temp_directory_path().string();  // a folder is no help file
  EXPECT_EQ(info.ShowHelp(), TProgramInfo::THelpShown::Missing);
  info.HelpPath.clear();
  EXPECT_EQ(info.ShowHelp(), TProgramInfo::THelpShown::Missing);
  EXPECT_TRUE(opened.empty());

  helpFile = fs::temp_directory_path() / ("quillon_help_" + std::to_string(::getpid()) + "b.chm");
  std::ofstream(helpFile) << "help";
  info.HelpPath = helpFile.string();
  // An empty opener gives NotOpened, not Missing: the file exists but nothing can open it. An
  // opener answering false gives the same.
  shared::SetShellOpen({});
  EXPECT_EQ(info.ShowHelpTopic("projectinfo.html"), TProgramInfo::THelpShown::NotOpened);
  shared::SetShellOpen([](const std::string&) { return false; });
  EXPECT_EQ(info.ShowHelp(), TProgramInfo::THelpShown::NotOpened);
}

// The test frees first so that it starts with no instance whatever earlier tests did, and frees
// again at the end so later tests find that same state.
TEST(ProgramInfoInstanceTest, ExistsBetweenCreateAndFree) {
  shared::FreeProgramInfo();
  EXPECT_THROW(shared::ProgramInfo(), std::logic_error);
  shared::CreateProgramInfo();
  EXPECT_EQ(shared::ProgramInfo().Extension, "mech");
  shared::FreeProgramInfo();
  EXPECT_THROW(shared::ProgramInfo(), std::logic_error);
}

}  // namespace
