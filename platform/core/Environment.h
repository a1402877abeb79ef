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
/// itself otherwise. Inside the shell the module's calls bind to the shell's copy, which names the
/// shell: code that must find its own module asks ModulePathOf with an address of its own.
std::string ModulePath();
/// The loaded file that contains `address` (the program itself for its own code).
std::string ModulePathOf(const void* address);

}  // namespace platform
