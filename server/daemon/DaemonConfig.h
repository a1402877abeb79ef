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
    /// The wait before the next check of a user or address after its second failed login; it
    /// doubles with each further failure, up to a minute (LoginThrottle).
    std::chrono::milliseconds loginDelay{1000};
    /// Password checks running at once (each takes 64 MiB and a core); keep it well below `workers`.
    int maxLoginChecks = 2;
    /// A connection that has not logged in this long after it was accepted is closed.
    std::chrono::seconds loginTimeout{30};
    /// Connections open at once, in all and from one address (LoginThrottle's AddressKey); one
    /// more is closed as soon as it is accepted.
    int maxConnections = 1000;
    int maxConnectionsPerAddress = 64;
    /// A request after the login decodes into at most this many values (every element of every
    /// array counts) taking at most about this many bytes; the login is held to far less.
    size_t maxRequestValues = 2'000'000;
    size_t maxRequestMemory = 256 * 1024 * 1024;
    /// Events a client can repeat at will (refused connections, a failing accept) are logged once
    /// per this interval, with a count of those left out.
    std::chrono::seconds logRepeatInterval{60};
};

/// Reads the daemon's settings of the installation (EServerConfigError as LoadServerConfig).
DaemonConfig LoadDaemonConfig(const ServerConfig& server);

}  // namespace server
