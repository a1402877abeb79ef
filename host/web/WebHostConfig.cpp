/*
 * Builds the web host settings from the WebHost section of the installation's ini file, starting
 * from the struct's defaults. Each integer is clamped into a fixed range rather than rejected.
 * Each path is trimmed and resolved below the server path. An empty path falls back to the
 * daemon's certificate or key.
 */
#include "host/web/WebHostConfig.h"

#include "platform/core/AnsiString.h"
#include "platform/core/IniFile.h"
#include "platform/core/Paths.h"
#include "server/daemon/DaemonConfig.h"
#include "server/storage/ServerConfig.h"

#include <algorithm>

namespace web {

WebHostConfig LoadWebHostConfig() {
    const server::ServerConfig server = server::LoadServerConfig();
    const server::DaemonConfig daemon = server::LoadDaemonConfig(server);
    const platform::IniFile ini(server.serverPath + "DirivoS.ini");
    constexpr std::string_view kSection = "WebHost";
    WebHostConfig config;
    // A blank or whitespace-only value keeps the fallback unresolved; any other value is resolved
    // relative to the server installation's folder.
    const auto path = [&](std::string_view key, const std::string& fallback) {
        const std::string value = platform::Trim(ini.ReadString(kSection, key, ""));
        return value.empty() ? fallback : platform::ResolveBelow(value, server.serverPath);
    };
    // Out-of-range values are pulled to the nearest bound, not refused: Port=70000 gives 65535,
    // and MaxSessions=0 gives 1.
    const auto number = [&](std::string_view key, int fallback, int least, int most) {
        return std::clamp(ini.ReadInteger(kSection, key, fallback), least, most);
    };
    config.address = platform::Trim(ini.ReadString(kSection, "Address", config.address));
    config.port = number("Port", config.port, 0, 65535);
    config.certificateFile = path("Certificate", daemon.certificateFile);
    config.privateKeyFile = path("PrivateKey", daemon.privateKeyFile);
    config.maxSessions = number("MaxSessions", config.maxSessions, 1, 100000);
    config.maxSessionsPerUser = number("MaxSessionsPerUser", config.maxSessionsPerUser, 1, 1000);
    // IdleTimeout is read in seconds, from 1 up to 604800, which is seven days.
    config.idleTimeout = std::chrono::seconds(number("IdleTimeout", static_cast<int>(config.idleTimeout.count()), 1, 86400 * 7));
    // The bounds are in megabytes: at least 128, at most 1<<20 (1048576 MB).
    config.workerMemoryMB = static_cast<size_t>(number("WorkerMemoryMB", static_cast<int>(config.workerMemoryMB), 128, 1 << 20));
    config.maxLoginChecks = number("MaxLoginChecks", config.maxLoginChecks, 1, 64);
    config.loginDelay = std::chrono::milliseconds(number("LoginDelayMs", static_cast<int>(config.loginDelay.count()), 0, 60000));
    // The import reads no larger file, and a worker takes no larger frame.
    config.maxUploadBytes = static_cast<size_t>(number("MaxUploadBytes", static_cast<int>(config.maxUploadBytes), 1024, 16 << 20));
    config.maxMessageBytes = static_cast<size_t>(number("MaxMessageBytes", static_cast<int>(config.maxMessageBytes), 1024, 16 << 20));
    return config;
}

}  // namespace web
