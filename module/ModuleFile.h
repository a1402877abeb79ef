#pragma once
// The file the module's code was loaded from.

#include <string>

namespace module {

/// The full path of the shared object that holds this code; the program's own path when the code is
/// linked into an executable (as in tests).
std::string ModuleFileName();

}  // namespace module
