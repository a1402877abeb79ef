#pragma once
// What every connection of the daemon shares: the storage, the settings, the log, the login
// throttle and the password checks in flight, the connection count, the threads that run calls and
// the daemon's instance name.

#include "platform/wire/VariantCodec.h"
#include "server/daemon/ConnectionSlots.h"
#include "server/daemon/DaemonConfig.h"
#include "server/daemon/LoginChecks.h"
#include "server/daemon/LoginThrottle.h"
#include "server/daemon/ServerLog.h"

#include <asio/thread_pool.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace server {

class Backend;

struct ServerContext {
    ServerContext(std::shared_ptr<Backend> storage, DaemonConfig settings, std::ostream& logStream);

    std::shared_ptr<Backend> backend;
    DaemonConfig config;
    ServerLog log;
    LoginThrottle throttle;
    ConnectionSlots slots;
    /// What a request after the login may decode into (maxRequestValues, maxRequestMemory).
    platform::wire::DecodeLimits requestLimits;
    /// Calls block on the storage, so they run here and not on the threads that do the I/O.
    asio::thread_pool workers;
    LoginChecks loginChecks;
    /// New at every start of the daemon (LoginReply::serverInstance).
    std::string instance;
    std::atomic<uint64_t> nextConnection{1};
};

}  // namespace server
