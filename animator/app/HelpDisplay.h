// The animator's one way to show its help: Help > Contents and the Help button of every dialog
// come here, so each says the same when there is no help to show.
#pragma once

#include <string>

namespace quillon {

// Opens the help file through the desktop (a topic cannot be addressed inside it, so every topic
// opens the file). A missing file is an error in the log, "The help file <path> does not
// exist!"; a file that no program opens is told in the information box.
void ShowHelp(const std::string& topic = {});

}  // namespace quillon
