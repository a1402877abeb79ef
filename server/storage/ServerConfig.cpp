/*
 * Builds the server's configuration from two sources. The registry value ServerPath under
 * HKEY_LOCAL_MACHINE gives the installation folder, and the ini file in that folder gives the
 * engine type, data folder, connection string and pool size. Absent ini keys fall back to
 * defaults.
 */
#include "server/storage/ServerConfig.h"

#include "platform/core/AnsiString.h"
#include "platform/core/IniFile.h"
#include "platform/core/Paths.h"
#include "platform/core/Registry.h"

#include <algorithm>

namespace server {
namespace {

constexpr std::string_view kRegistryKey = "Software\\QVR\\Dirivo";
constexpr std::string_view kSection = "DBE Setting";

}  // namespace

ServerConfig LoadServerConfig() {
    const auto key = platform::RegistryKey::OpenReadOnly("HKEY_LOCAL_MACHINE", kRegistryKey);
    // A missing key, a missing value and an empty value all leave path empty and end in the
    // exception below.
    const std::string path = key ? key->ReadString("ServerPath").value_or("") : "";
    if (path.empty())
        throw EServerConfigError(
            "the registry names no server installation (ServerPath of HKEY_LOCAL_MACHINE\\" +
            std::string(kRegistryKey) + ")");

    ServerConfig config;
    // Separators are made native and a trailing delimiter is added, so the ini name and the data
    // folder can be joined to it by plain concatenation.
    config.serverPath = platform::IncludeTrailingPathDelimiter(platform::ToNativeSeparators(path));
    const platform::IniFile ini(config.serverPath + "DirivoS.ini");
    config.databaseType =
        platform::AnsiUpperCase(platform::Trim(ini.ReadString(kSection, "MainDBType", "SQLITE")));
    const std::string dataFolder = platform::Trim(ini.ReadString(kSection, "MainDBName", ""));
    config.dataFolder = platform::IncludeTrailingPathDelimiter(
        platform::ResolveBelow(dataFolder.empty() ? "Data" : dataFolder, config.serverPath));
    config.connection = platform::Trim(ini.ReadString(kSection, "MainConnection", ""));
    // The struct's default of 64 serves as the ini default; std::max raises zero or negative
    // values to 1, so MainPoolSize=0 gives 1.
    config.poolSize = std::max(1, ini.ReadInteger(kSection, "MainPoolSize", config.poolSize));
    return config;
}

}  // namespace server
