// The synthesis program's information: values at creation, language switch, help and shell
// opening, and its "Files" and "Statistics" settings.
#include "synthesis/engine/ProgramInfo.h"

#include <filesystem>

#include "shared/FilePath.h"
#include "shared/ProcessWide.h"
#include "shared/Settings.h"
#include "shared/ShellOpen.h"

namespace vesk {

namespace fs = std::filesystem;

TProgramInfo::TProgramInfo() {
  const fs::path exe = shared::ProgramFile();
  std::error_code error;
  // An empty program path falls back to the current directory. The error_code overload does not
  // throw; on failure it returns an empty path.
  const fs::path folder = exe.empty() ? fs::current_path(error) : exe.parent_path();
  ExeDir = shared::DirectoryWithDelimiter(folder);
  BuildDate = exe.empty() ? "" : shared::ShortFileDate(exe);
  // A default that LoadSettings replaces with the stored data path, if there is one.
  DataDir = ExeDir;
  DefaultIni = ExeDir + "Default.ini";
  ProductURL = "https://www.orvane.com/vesk/";
  MailAddress = "sales@orvane.com";
  MailSubject = "Vesk Mechanism Vuzev " + Version;
  Notice = "Copyright (C) Orvane. All rights reserved.";
  // The language is set before the settings load, so the help paths exist from construction.
  SetLanguage(0);
  LoadSettings();
}

TProgramInfo::~TProgramInfo() {
  try {
    // An exception thrown out of a destructor would end the program, so any failure here is
    // swallowed.
    SaveSettings();
  } catch (...) {
    // Settings that cannot be written at exit are lost without a message, as the registry's.
  }
}

void TProgramInfo::SetLanguage(int32_t n) {
  // An unknown n resets the index to 0 but returns before the code and paths change, so those keep
  // their previous values.
  LanguageIndex = (n == 0 || n == 1) ? n : 0;
  if (n != 0 && n != 1) return;
  LanguageCode = n == 0 ? "en" : "nl";
  HelpPath = ExeDir + "veskhelp.hlp";
  ManualPath = ExeDir + "vesk_manual.pdf";
  FeedbackURL = "https://www.orvane.com/" + LanguageCode + "/vesk/feedback.html";
}

std::string TProgramInfo::PickByLanguage(const std::vector<std::string>& items) const {
  if (items.empty()) return "";
  const auto index = static_cast<size_t>(LanguageIndex);
  // An index outside the list falls back to the first item.
  return LanguageIndex >= 0 && index < items.size() ? items[index] : items[0];
}

shared::TProgramInfo::THelpShown TProgramInfo::ShowHelpTopic(const std::string& /*topicId*/) const {
  // The topic is ignored; the whole help file opens.
  return shared::OpenHelpFile(HelpPath);
}

bool TProgramInfo::OpenWithShell(const std::string& target) const { return shared::ShellOpen(target); }

void TProgramInfo::LoadSettings() {
  const auto settings = shared::OpenSettings(RegistryKey);
  LastOpened1 = settings->ReadString("Files", "LastOpened1", "");
  LastOpened2 = settings->ReadString("Files", "LastOpened2", "");
  // Missing entries give empty recent files and the program folder as the data path.
  DataDir = settings->ReadString("Files", "DataPath", ExeDir);
}

void TProgramInfo::SaveSettings() const {
  const auto settings = shared::OpenSettings(RegistryKey);
  settings->WriteString("Files", "LastOpened1", LastOpened1);
  settings->WriteString("Files", "LastOpened2", LastOpened2);
  settings->WriteString("Files", "DataPath", DataDir);
  // Besides the file entries, the file format version and the program's version, title and build
  // date are written under "Statistics".
  settings->WriteInteger("Files", "Version", FileFormatVersion);
  settings->WriteString("Statistics", "Version", Version);
  settings->WriteString("Statistics", "Name", Title);
  settings->WriteString("Statistics", "Date", BuildDate);
}

void CreateProgramInfo() { shared::TProcessWide<TProgramInfo>::Create(); }

void FreeProgramInfo() { shared::TProcessWide<TProgramInfo>::Free(); }

TProgramInfo& ProgramInfo() {
  return shared::TProcessWide<TProgramInfo>::Get("The synthesis program information");
}

}  // namespace vesk
