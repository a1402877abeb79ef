/*
 * Builds the shared daemon state and gives each start a random instance name.
 */
#include "server/daemon/ServerContext.h"

#include "server/storage/Backend.h"

#include <random>

namespace server {
namespace {

std::string NewInstanceName() {
    std::random_device random;
    // Two random_device draws fill the high and low halves; text holds 16 hex digits plus the
    // terminating NUL.
    const uint64_t value = (uint64_t{random()} << 32) | random();
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

// Members are built in declaration order, so the initialisers read config rather than the
// moved-from settings, and loginChecks receives the pool that is already built.
ServerContext::ServerContext(std::shared_ptr<Backend> storage, DaemonConfig settings, std::ostream& logStream)
    : backend(std::move(storage)),
      config(std::move(settings)),
      log(logStream),
      throttle(config.loginDelay),
      slots(config.maxConnections, config.maxConnectionsPerAddress),
      requestLimits{config.maxRequestValues, config.maxRequestMemory},
      workers(static_cast<size_t>(config.workers)),
      loginChecks(workers, config.maxLoginChecks),
      instance(NewInstanceName()) {}

}  // namespace server
