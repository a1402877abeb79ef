/*
 * Reads the daemon's [AppServer] settings from DirivoS.ini in the server directory. Each setting
 * falls back to the value DaemonConfig starts with, and most are held to a lower bound or a range,
 * so a bad number cannot give a zero timeout or no workers.
 */
#include "server/daemon/DaemonConfig.h"

#include "platform/core/AnsiString.h"
#include "platform/core/IniFile.h"
#include "platform/core/Paths.h"

#include <algorithm>

namespace server {
namespace {

constexpr std::string_view kSection = "AppServer";

std::string PathSetting(const platform::IniFile& ini, std::string_view key, const std::string& serverPath) {
    // An empty or blank setting gives an empty path; any other value is resolved against the
    // server directory.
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
    // An IdleTimeout of 0 or below becomes 1 s.
    config.idleTimeout = std::chrono::seconds(
        std::max(1, ini.ReadInteger(kSection, "IdleTimeout", static_cast<int>(config.idleTimeout.count()))));
    // Never below 64 KiB, the size Connection allows for frames before a login.
    config.maxRequestBytes = static_cast<size_t>(std::max(
        64 * 1024, ini.ReadInteger(kSection, "MaxRequestBytes", static_cast<int>(config.maxRequestBytes))));
    // Held between 1 and 256: 0 gives 1, 1000 gives 256.
    config.workers = std::clamp(ini.ReadInteger(kSection, "Workers", config.workers), 1, 256);
    // A negative delay becomes 0.
    config.loginDelay = std::chrono::milliseconds(
        std::max(0, ini.ReadInteger(kSection, "LoginDelayMs", static_cast<int>(config.loginDelay.count()))));
    // Held between 1 and 64 checks.
    config.maxLoginChecks =
        std::clamp(ini.ReadInteger(kSection, "MaxLoginChecks", config.maxLoginChecks), 1, 64);
    config.loginTimeout = std::chrono::seconds(std::max(
        1, ini.ReadInteger(kSection, "LoginTimeout", static_cast<int>(config.loginTimeout.count()))));
    config.maxConnections = std::max(1, ini.ReadInteger(kSection, "MaxConnections", config.maxConnections));
    config.maxConnectionsPerAddress =
        std::max(1, ini.ReadInteger(kSection, "MaxConnectionsPerAddress", config.maxConnectionsPerAddress));
    // At least 1000, whatever the file says.
    config.maxRequestValues = static_cast<size_t>(std::max(
        1000, ini.ReadInteger(kSection, "MaxRequestValues", static_cast<int>(config.maxRequestValues))));
    // At least 1 MiB (1024 × 1024 bytes).
    config.maxRequestMemory = static_cast<size_t>(
        std::max(1024 * 1024,
                 ini.ReadInteger(kSection, "MaxRequestMemory", static_cast<int>(config.maxRequestMemory))));
    // At least 1 s between repeated log entries.
    config.logRepeatInterval = std::chrono::seconds(std::max(
        1,
        ini.ReadInteger(kSection, "LogRepeatSeconds", static_cast<int>(config.logRepeatInterval.count()))));
    return config;
}

}  // namespace server
