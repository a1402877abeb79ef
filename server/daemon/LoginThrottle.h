#pragma once
// Slows down guessing: every failed login is answered after a delay that doubles with each further
// failure of the same user or from the same address, up to a limit; a success clears the user's and
// the address's count, and a count is forgotten a quarter of an hour after its last failure.
// Thread-safe.

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace server {

class LoginThrottle {
  public:
    using Clock = std::chrono::steady_clock;

    explicit LoginThrottle(std::chrono::milliseconds firstDelay) : firstDelay_(firstDelay) {}

    /// Counts a failure and answers how long to wait before answering it.
    std::chrono::milliseconds Failed(std::string_view user, std::string_view address,
                                     Clock::time_point now = Clock::now());
    void Succeeded(std::string_view user, std::string_view address);

  private:
    struct Count {
        int failures = 0;
        Clock::time_point last;
    };

    int Bump(std::map<std::string, Count, std::less<>>& counts, std::string_view key, Clock::time_point now);

    std::chrono::milliseconds firstDelay_;
    std::mutex mutex_;
    std::map<std::string, Count, std::less<>> users_;
    std::map<std::string, Count, std::less<>> addresses_;
};

}  // namespace server
