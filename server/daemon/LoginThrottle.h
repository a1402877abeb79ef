#pragma once
// Slows down guessing before any password is checked. Each user and each address (an IPv6 client
// counts by its /64 network) keeps a count of failed logins. The first failure is free, as a typo
// is; after the second, the next check of that user or from that address waits the first delay, and
// each further failure doubles the wait, up to a minute. While a user or address with failures has a
// check running, no second one starts, so parallel connections guess no faster than one. A check
// that is not admitted is answered at once without looking at the password. A success clears the
// user's and the address's count; a count is forgotten a quarter of an hour after its last failure.
// Thread-safe; shared by every connection of the daemon.

#include <asio/ip/address.hpp>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace server {

class LoginThrottle {
  public:
    using Clock = std::chrono::steady_clock;

    /// How a check that was admitted ended. A right password that cannot log in (a disabled user,
    /// an unknown server object) and a check the server could not make count neither way.
    enum class Outcome { Failed, Succeeded, NotCounted };

    explicit LoginThrottle(std::chrono::milliseconds firstDelay) : firstDelay_(firstDelay) {}

    /// Whether a login of `user` from `address` may be checked now; one that is must be settled.
    bool Admit(std::string_view user, std::string_view address, Clock::time_point now = Clock::now());
    void Settle(std::string_view user, std::string_view address, Outcome outcome,
                Clock::time_point now = Clock::now());

  private:
    struct Count {
        int failures = 0;
        Clock::time_point lastFailure;
        Clock::time_point notBefore;
        int checking = 0;
    };
    using Counts = std::map<std::string, Count, std::less<>>;

    bool Admits(const Counts& counts, std::string_view key, Clock::time_point now) const;
    void Forget(Counts& counts, Clock::time_point now);
    void SettleOne(Counts& counts, std::string_view key, Outcome outcome, Clock::time_point now);

    std::chrono::milliseconds firstDelay_;
    std::mutex mutex_;
    Counts users_;
    Counts addresses_;
};

/// What counts as one address for the throttle and the connection limits: an IPv4 address (also
/// when it arrives mapped into IPv6), or the /64 network of an IPv6 address, since one machine
/// commonly holds a whole /64.
std::string AddressKey(const asio::ip::address& address);

}  // namespace server
