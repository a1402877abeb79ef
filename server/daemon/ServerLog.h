#pragma once
// The daemon's log: one line per event on standard error (the journal under systemd), with the
// time, the connection's number and peer. Lines from different threads never mix. Nothing a client
// sends as a password is ever passed here.

#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

namespace server {

class ServerLog {
  public:
    explicit ServerLog(std::ostream& out) : out_(out) {}

    /// "2026-12-13 09:40:00 #12 127.0.0.1:50312 <event>"; connection 0 is the daemon itself.
    void Write(uint64_t connection, std::string_view peer, std::string_view event);

  private:
    std::ostream& out_;
    std::mutex mutex_;
};

}  // namespace server
