#pragma once
// The daemon's settings: section "AppServer" of DirivoS.ini, beside the storage settings of
// "DBE Setting". Paths are resolved against the server installation folder.

#include "server/storage/ServerConfig.h"

#include <chrono>
#include <cstddef>
#include <string>

namespace server {

struct DaemonConfig {
    /// The address to listen on ("0.0.0.0": every IPv4 address; "::" every address).
    std::string listenAddress = "0.0.0.0";
    /// The clients' ServerPort (211 unless configured).
    int port = 211;
    /// PEM files of the server's certificate (chain) and private key.
    std::string certificateFile;
    std::string privateKeyFile;
    /// A connection that sends nothing this long is closed.
    std::chrono::seconds idleTimeout{1800};
    /// The largest request after the login; the login itself is held to a few kilobytes.
    size_t maxRequestBytes = 16 * 1024 * 1024;
    /// Threads that run calls: the calls in flight at one time, one per connection at most.
    int workers = 16;
    /// The delay of the answer to a failed login; it doubles with further failures of the same
    /// user or address, up to a minute.
    std::chrono::milliseconds loginDelay{1000};
};

/// Reads the daemon's settings of the installation (EServerConfigError as LoadServerConfig).
DaemonConfig LoadDaemonConfig(const ServerConfig& server);

}  // namespace server
