#include "server/storage/ServerConfig.h"

#include "platform/core/AnsiString.h"
#include "platform/core/IniFile.h"
#include "platform/core/Paths.h"
#include "platform/core/Registry.h"

namespace server {
namespace {

constexpr std::string_view kRegistryKey = "Software\\QVR\\Dirivo";
constexpr std::string_view kSection = "DBE Setting";

// Folders in the configuration follow the installation's rule: absolute, drive and network folders
// stand as written, a leading backslash and any other folder lie below the installation.
std::string ResolveFolder(std::string_view folder, const std::string& serverPath) {
    std::string resolved;
    if (platform::HasNetworkPrefix(folder) || platform::HasDrivePrefix(folder) || folder.starts_with('/')) {
        resolved = platform::ToNativeSeparators(folder);
    } else {
        if (folder.starts_with('\\')) folder.remove_prefix(1);
        resolved = serverPath + platform::ToNativeSeparators(folder);
    }
    return platform::IncludeTrailingPathDelimiter(resolved);
}

}  // namespace

ServerConfig LoadServerConfig() {
    const auto key = platform::RegistryKey::OpenReadOnly("HKEY_LOCAL_MACHINE", kRegistryKey);
    const std::string path = key ? key->ReadString("ServerPath").value_or("") : "";
    if (path.empty())
        throw EServerConfigError(
            "the registry names no server installation (ServerPath of HKEY_LOCAL_MACHINE\\" +
            std::string(kRegistryKey) + ")");

    ServerConfig config;
    config.serverPath = platform::IncludeTrailingPathDelimiter(platform::ToNativeSeparators(path));
    const platform::IniFile ini(config.serverPath + "DirivoS.ini");
    config.databaseType =
        platform::AnsiUpperCase(platform::Trim(ini.ReadString(kSection, "MainDBType", "SQLITE")));
    const std::string dataFolder = platform::Trim(ini.ReadString(kSection, "MainDBName", ""));
    config.dataFolder = ResolveFolder(dataFolder.empty() ? "Data" : dataFolder, config.serverPath);
    return config;
}

}  // namespace server
