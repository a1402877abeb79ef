/*
 * Passes beep, shell open and file properties requests straight to the current UI backend and
 * returns its result.
 */
#include "platform/vcl/Shell.h"

#include "platform/vcl/UiBackend.h"

namespace platform {

void Beep() {
    CurrentBackend().Beep();
}

bool ShellOpen(const std::string& target, const std::string& verb) {
    return CurrentBackend().ShellOpen(target, verb);
}

bool OpenFileProperties(const std::string& path) {
    return CurrentBackend().OpenFileProperties(path);
}

}  // namespace platform
