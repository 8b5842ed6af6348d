// The animator's help display, shared by the main window and the dialogs.
#include "animator/app/HelpDisplay.h"

#include <QString>

#include "animator/app/InformationBox.h"
#include "animator/engine/StdOut.h"
#include "shared/ProgramInfo.h"
#include "shared/qt/PathName.h"

namespace quillon {

void ShowHelp(const std::string& topic) {
  const shared::TProgramInfo& info = shared::ProgramInfo();
  using TShown = shared::TProgramInfo::THelpShown;
  // An empty topic opens the help as a whole, any other goes to ShowHelpTopic.
  switch (topic.empty() ? info.ShowHelp() : info.ShowHelpTopic(topic)) {
    case TShown::Shown:
      break;
    case TShown::Missing:
      // A missing file goes only to the log; a file that no program opens is shown to the user.
      StdOut().Error("The help file " + shared::PathForLog(info.HelpPath) + " does not exist!");
      break;
    case TShown::NotOpened:
      ShowInformation(NotOpenedText(QStringLiteral("The help file"), shared::FromPath(info.HelpPath)));
      break;
  }
}

}  // namespace quillon
