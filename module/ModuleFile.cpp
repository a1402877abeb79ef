#include "module/ModuleFile.h"

#include "platform/core/Environment.h"

#include <dlfcn.h>
#include <link.h>
#include <climits>
#include <cstdlib>

namespace module {
namespace {

// An address that always lies in this module. Global functions of the platform would not do: inside
// the shell they resolve to the shell's copies, and the loader would name the shell.
const char kAnchor = 0;

}  // namespace

std::string ModuleFileName() {
    Dl_info info{};
    link_map* loaded = nullptr;
    if (!::dladdr1(&kAnchor, &info, reinterpret_cast<void**>(&loaded), RTLD_DL_LINKMAP) || !loaded)
        return platform::HostExecutablePath();
    // The program itself has an empty name in the loader's list.
    if (!loaded->l_name || loaded->l_name[0] == '\0') return platform::HostExecutablePath();
    // The loader keeps the name the module was opened by, which may be relative.
    char resolved[PATH_MAX];
    return ::realpath(loaded->l_name, resolved) ? std::string(resolved) : std::string(loaded->l_name);
}

}  // namespace module
