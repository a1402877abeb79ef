#pragma once
// The web host's settings: section "WebHost" of the server configuration DirivoS.ini
// (docs/web-client.md). The certificate and key default to appserverd's.

#include <chrono>
#include <cstddef>
#include <string>

namespace web {

struct WebHostConfig {
    std::string address = "127.0.0.1";
    int port = 8443;
    std::string certificateFile;
    std::string privateKeyFile;
    int maxSessions = 50;
    int maxSessionsPerUser = 3;
    std::chrono::seconds idleTimeout{1800};
    size_t workerMemoryMB = 1024;
    int maxLoginChecks = 2;
    std::chrono::milliseconds loginDelay{1000};
    size_t maxUploadBytes = 16 * 1024 * 1024;
    /// The largest message a browser may send.
    size_t maxMessageBytes = 64 * 1024;
};

/// Reads the settings of the configured server installation (EServerConfigError when there is none).
WebHostConfig LoadWebHostConfig();

}  // namespace web
