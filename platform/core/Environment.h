#pragma once
// The process environment as the Windows calls report it.

#include <string>

namespace platform {

/// The login name: USER, else the passwd entry of the effective user, else "user".
std::string UserName();
/// TMPDIR, else "/tmp"; always ending in '/'.
std::string TempFolder();
/// The running program's file.
std::string HostExecutablePath();
/// The loaded file that contains this code: the job module's .so when linked into it, the program
/// itself otherwise.
std::string ModulePath();

}  // namespace platform
