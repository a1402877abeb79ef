/*
 * Remembers the user and company of the last login in helm.ini under the user's configuration
 * folder, which comes from XDG_CONFIG_HOME or else HOME. Loading and saving both give up quietly
 * when no folder can be named.
 */
#include "host/helm/LastLogin.h"

#include "platform/core/IniFile.h"
#include "platform/core/Paths.h"

#include <cstdlib>

namespace helm {
namespace {

constexpr std::string_view kSection = "Login";

// Empty when the environment names no home.
std::string SettingsFolder() {
    // An empty XDG_CONFIG_HOME counts as unset and falls through to HOME.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::string(config) + "/qvr/";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/qvr/";
    return "";
}

}  // namespace

LastLogin LoadLastLogin() {
    const std::string folder = SettingsFolder();
    if (folder.empty()) return {};
    const platform::IniFile ini(folder + "helm.ini");
    return {ini.ReadString(kSection, "User", ""), ini.ReadString(kSection, "Company", "")};
}

void SaveLastLogin(const LastLogin& login) {
    const std::string folder = SettingsFolder();
    // Saving stops silently when the folder cannot be created, and write failures are swallowed
    // below.
    if (folder.empty() || !platform::ForceDirectories(folder)) return;
    try {
        platform::IniFile ini(folder + "helm.ini");
        ini.WriteString(kSection, "User", login.user);
        ini.WriteString(kSection, "Company", login.company);
    } catch (const platform::Exception&) {
        // Remembering is a convenience; the login itself succeeded.
    }
}

}  // namespace helm
