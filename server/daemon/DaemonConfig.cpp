#include "server/daemon/DaemonConfig.h"

#include "platform/core/AnsiString.h"
#include "platform/core/IniFile.h"
#include "platform/core/Paths.h"

#include <algorithm>

namespace server {
namespace {

constexpr std::string_view kSection = "AppServer";

std::string PathSetting(const platform::IniFile& ini, std::string_view key, const std::string& serverPath) {
    const std::string value = platform::Trim(ini.ReadString(kSection, key, ""));
    return value.empty() ? "" : platform::ResolveBelow(value, serverPath);
}

}  // namespace

DaemonConfig LoadDaemonConfig(const ServerConfig& server) {
    const platform::IniFile ini(server.serverPath + "DirivoS.ini");
    DaemonConfig config;
    config.listenAddress = platform::Trim(ini.ReadString(kSection, "Address", config.listenAddress));
    config.port = ini.ReadInteger(kSection, "Port", config.port);
    config.certificateFile = PathSetting(ini, "Certificate", server.serverPath);
    config.privateKeyFile = PathSetting(ini, "PrivateKey", server.serverPath);
    config.idleTimeout = std::chrono::seconds(
        std::max(1, ini.ReadInteger(kSection, "IdleTimeout", static_cast<int>(config.idleTimeout.count()))));
    config.maxRequestBytes = static_cast<size_t>(std::max(
        64 * 1024, ini.ReadInteger(kSection, "MaxRequestBytes", static_cast<int>(config.maxRequestBytes))));
    config.workers = std::clamp(ini.ReadInteger(kSection, "Workers", config.workers), 1, 256);
    config.loginDelay = std::chrono::milliseconds(
        std::max(0, ini.ReadInteger(kSection, "LoginDelayMs", static_cast<int>(config.loginDelay.count()))));
    return config;
}

}  // namespace server
