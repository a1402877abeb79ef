#include "host/helm/ClientSettings.h"

#include "platform/core/AnsiString.h"
#include "platform/core/Environment.h"
#include "platform/core/IniFile.h"
#include "platform/core/Paths.h"
#include "platform/core/Registry.h"

namespace helm {
namespace {

constexpr std::string_view kRegistryKey = "Software\\QVR\\Dirivo";
constexpr size_t kMaxUserName = 31;

/// DirivoC.ini of the user's profile folder when per-user profiles are on and it exists there, else the
/// shared one in the installation folder.
std::string IniFileName(const std::string& installPath, const std::string& profileType) {
    if (!profileType.empty() && profileType != "0") {
        const std::string profileFile =
            installPath + "Profile/" + platform::UserName().substr(0, kMaxUserName) + "/DirivoC.ini";
        if (platform::FileExists(profileFile)) return profileFile;
    }
    return installPath + "DirivoC.ini";
}

std::vector<std::string> WorkDllPaths(const platform::IniFile& ini, const std::string& installPath) {
    std::vector<std::string> folders;
    for (const std::string& line : ini.ReadSectionValues("WorkDLLPath")) {
        const size_t eq = line.find('=');
        const std::string folder = eq == std::string::npos ? std::string() : line.substr(eq + 1);
        folders.push_back(
            platform::IncludeTrailingPathDelimiter(platform::ResolveBelow(folder, installPath)));
    }
    if (folders.empty()) folders.push_back(installPath + "C_PKG/");
    return folders;
}

}  // namespace

ClientSettings LoadClientSettings() {
    ClientSettings settings;
    const auto key = platform::RegistryKey::OpenReadOnly("HKEY_LOCAL_MACHINE", kRegistryKey);
    if (!key) return settings;
    const std::string path = key->ReadString("ClientPath").value_or("");
    if (path.empty()) return settings;
    settings.installPath = platform::IncludeTrailingPathDelimiter(platform::ToNativeSeparators(path));

    const platform::IniFile ini(
        IniFileName(settings.installPath, key->ReadString("ProfileType").value_or("0")));
    settings.workDllPaths = WorkDllPaths(ini, settings.installPath);
    std::string addresses = platform::Trim(ini.ReadString("Server Information", "ComputerName", "127.0.0.1"));
    if (addresses.ends_with(';')) addresses.pop_back();
    settings.serverAddress = addresses.substr(0, addresses.find(';'));
    settings.serverPort = ini.ReadInteger("Server Information", "ServerPort", 211);
    return settings;
}

}  // namespace helm
