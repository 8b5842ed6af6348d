// The animator's program information: values at creation, language switch and help opening.
#include "shared/ProgramInfo.h"

#include <filesystem>

#include "shared/Cp1252.h"
#include "shared/FilePath.h"
#include "shared/ProcessWide.h"
#include "shared/ShellOpen.h"

namespace shared {

namespace fs = std::filesystem;

// ExeDir falls back to the current folder when ProgramFile gives an empty path; with the
// error_code form a failure there does not throw. BuildDate stays empty in that case.
TProgramInfo::TProgramInfo() {
  const fs::path exe = ProgramFile();
  std::error_code error;
  const fs::path folder = exe.empty() ? fs::current_path(error) : exe.parent_path();
  ExeDir = DirectoryWithDelimiter(folder);
  BuildDate = exe.empty() ? "" : ShortFileDate(exe);
  DataDir = ExeDir;
  DefaultIni = ExeDir + "Default.ini";
  ProductURL = "https://www.orvane.com/quillon/";
  Mail = "mailto:sales@orvane.com";
  // Title and Version already hold their values here, because default member initializers run
  // before the constructor body.
  MailWithSubject = Mail + "?subject=" + Title + " " + Version;
  Notice = "Copyright (C) Orvane. All rights reserved.";
  // SetLanguage is what fills LanguageCode, HelpPath, ManualPath and FeedbackURL, all built on
  // ExeDir, so it has to run after ExeDir is set.
  SetLanguage(0);
}

void TProgramInfo::SetLanguage(int32_t n) {
  // LanguageIndex is reset before the early return, so an unknown n keeps the earlier code and
  // paths but makes PickByLanguage choose English.
  LanguageIndex = (n == 0 || n == 1) ? n : 0;
  if (n != 0 && n != 1) return;
  LanguageCode = n == 0 ? "en" : "nl";
  HelpPath = ExeDir + "quillon_help.chm";
  ManualPath = ExeDir + "vesk_manual.pdf";
  FeedbackURL = "https://www.orvane.com/" + LanguageCode + "/quillon/feedback.html";
}

std::string TProgramInfo::PickByLanguage(const std::vector<std::string>& items) const {
  if (items.empty()) return "";
  // LanguageIndex is a public field and can be set directly, so the >= 0 test keeps a negative
  // value from turning into a huge index. For example, index 1 with one item gives items[0].
  const auto index = static_cast<size_t>(LanguageIndex);
  return LanguageIndex >= 0 && index < items.size() ? items[index] : items[0];
}

TProgramInfo::THelpShown TProgramInfo::ShowHelpTopic(const std::string& /*topic*/) const { return ShowHelp(); }

TProgramInfo::THelpShown TProgramInfo::ShowHelp() const { return OpenHelpFile(HelpPath); }

TProgramInfo::THelpShown OpenHelpFile(const std::string& helpPath) {
  using THelpShown = TProgramInfo::THelpShown;
  std::error_code error;
  // A folder, or a path that cannot be examined, also counts as Missing, since is_regular_file
  // with an error_code answers false instead of throwing.
  if (helpPath.empty() || !fs::is_regular_file(helpPath, error)) return THelpShown::Missing;
  // A path is the file system's bytes (UTF-8); the desktop takes Windows-1252 text.
  return ShellOpen(Utf8ToCp1252(helpPath)) ? THelpShown::Shown : THelpShown::NotOpened;
}

void CreateProgramInfo() { TProcessWide<TProgramInfo>::Create(); }

void FreeProgramInfo() { TProcessWide<TProgramInfo>::Free(); }

// Get's text names the instance in the failure raised when CreateProgramInfo has not run.
TProgramInfo& ProgramInfo() { return TProcessWide<TProgramInfo>::Get("The program information"); }

}  // namespace shared
