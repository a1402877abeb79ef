/*
 * Answers questions about the process from Linux sources: environment variables, the passwd
 * database, /proc/self/exe and the dynamic loader's module list. Each query falls back to a
 * further source or a plain answer instead of failing.
 */
#include "platform/core/Environment.h"

#include "platform/core/Paths.h"

#include <dlfcn.h>
#include <link.h>
#include <pwd.h>
#include <unistd.h>
#include <climits>
#include <cstdlib>
#include <vector>

namespace platform {
namespace {

// Empty when unset.
std::string EnvironmentVariable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string PasswdUserName() {
    passwd entry{};
    passwd* found = nullptr;
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf reports -1 when the system sets no limit; 16384 bytes are used then.
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
    // A failed lookup or a missing entry gives an empty name, which sends UserName on to its next
    // choice.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
    return found->pw_name ? std::string(found->pw_name) : std::string();
}

std::string AbsolutePath(const char* path) {
    char resolved[PATH_MAX];
    // When the path cannot be resolved it is returned as given.
    return ::realpath(path, resolved) ? std::string(resolved) : std::string(path);
}

}  // namespace

std::string UserName() {
    if (std::string name = EnvironmentVariable("USER"); !name.empty()) return name;
    if (std::string name = PasswdUserName(); !name.empty()) return name;
    return "user";
}

std::string TempFolder() {
    const std::string folder = EnvironmentVariable("TMPDIR");
    return IncludeTrailingPathDelimiter(folder.empty() ? "/tmp" : folder);
}

std::string HostExecutablePath() {
    char path[PATH_MAX];
    // readlink writes no terminating NUL, so the string is cut at the returned length; a failure
    // gives an empty path.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

std::string ModulePath() {
    // The address of a function compiled into this code names the module that holds this copy of
    // it.
    return ModulePathOf(reinterpret_cast<const void*>(&ModulePath));
}

std::string ModulePathOf(const void* address) {
    Dl_info info{};
    link_map* module = nullptr;
    // An address inside no loaded module, or with no link map entry, counts as the program's own.
    if (!::dladdr1(address, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) || !module)
        return HostExecutablePath();
    // The program itself has an empty name in the loader's list.
    if (!module->l_name || module->l_name[0] == '\0') return HostExecutablePath();
    return AbsolutePath(module->l_name);
}

}  // namespace platform
