#pragma once
// The daemon's log: one line per event on standard error (the journal under systemd), with the
// time, the connection's number and peer. Lines from different threads never mix. Nothing a client
// sends as a password is ever passed here.
//
// Events carry what clients sent (user names, member names), so every field is escaped: a line
// break, another control character or a byte that is no UTF-8 never reaches the log as itself, and
// one event is always one line.

#include <chrono>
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

/// `text` as a log field: backslash, tab, CR and LF as \\ \t \r \n, other C0 and C1 controls, DEL
/// and the Unicode line and paragraph separators as \xHH or \uHHHH, bytes that are no UTF-8 as \xHH.
std::string LogEscaped(std::string_view text);

/// An event a client can repeat as fast as it likes (a refused connection, a failing accept): the
/// first is written, then at most one line per interval, counting those left out since the last.
/// Thread-safe.
class RepeatedEvent {
  public:
    using Clock = std::chrono::steady_clock;

    RepeatedEvent(ServerLog& log, std::chrono::seconds interval) : log_(log), interval_(interval) {}

    void Happened(std::string_view event, Clock::time_point now = Clock::now());

  private:
    ServerLog& log_;
    std::chrono::seconds interval_;
    std::mutex mutex_;
    bool written_ = false;
    Clock::time_point last_;
    uint64_t leftOut_ = 0;
};

}  // namespace server
