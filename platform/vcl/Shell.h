#pragma once
// What the desktop does for the application, through the UI backend: the warning beep, opening files
// and URLs with their programs, and the properties sheet of a file.

#include <string>

namespace platform {

void Beep();
/// Opens a file or URL with the shell verb ("open" starts its program); false when that failed.
bool ShellOpen(const std::string& target, const std::string& verb = "open");
/// Shows the desktop's properties sheet of a file; false when that failed.
bool OpenFileProperties(const std::string& path);

}  // namespace platform
