#include "server/daemon/LoginThrottle.h"

#include <algorithm>

namespace server {
namespace {

constexpr auto kForgetAfter = std::chrono::minutes(15);
constexpr auto kLongestDelay = std::chrono::milliseconds(60'000);
// 2^6 times the first delay at most, before the cap.
constexpr int kMostDoublings = 6;

}  // namespace

int LoginThrottle::Bump(std::map<std::string, Count, std::less<>>& counts, std::string_view key,
                        Clock::time_point now) {
    auto it = counts.find(key);
    if (it == counts.end()) it = counts.emplace(std::string(key), Count{}).first;
    if (now - it->second.last > kForgetAfter) it->second.failures = 0;
    it->second.last = now;
    return ++it->second.failures;
}

std::chrono::milliseconds LoginThrottle::Failed(std::string_view user, std::string_view address,
                                                Clock::time_point now) {
    const std::lock_guard lock(mutex_);
    // Old entries go, so that guessing at many names cannot grow the maps without end.
    std::erase_if(users_, [&](const auto& entry) { return now - entry.second.last > kForgetAfter; });
    std::erase_if(addresses_, [&](const auto& entry) { return now - entry.second.last > kForgetAfter; });
    const int failures = std::max(Bump(users_, user, now), Bump(addresses_, address, now));
    const auto delay = firstDelay_ * (1 << std::min(failures - 1, kMostDoublings));
    return std::min<std::chrono::milliseconds>(delay, kLongestDelay);
}

void LoginThrottle::Succeeded(std::string_view user, std::string_view address) {
    const std::lock_guard lock(mutex_);
    if (auto it = users_.find(user); it != users_.end()) users_.erase(it);
    if (auto it = addresses_.find(address); it != addresses_.end()) addresses_.erase(it);
}

}  // namespace server
