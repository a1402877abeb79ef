#include "server/daemon/ServerLog.h"

#include "platform/core/DateTime.h"

namespace server {

void ServerLog::Write(uint64_t connection, std::string_view peer, std::string_view event) {
    std::string line = platform::FormatDateTime("yyyy-mm-dd hh:nn:ss", platform::Now());
    line += " #" + std::to_string(connection);
    if (!peer.empty()) line += " " + std::string(peer);
    line += " ";
    line += event;
    line += '\n';
    const std::lock_guard lock(mutex_);
    out_ << line << std::flush;
}

}  // namespace server
