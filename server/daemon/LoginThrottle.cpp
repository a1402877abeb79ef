/*
 * Keeps the failure counts behind the login throttle. Admit drops stale entries and refuses a user
 * or address that is still waiting out its delay or already has a check running after a failure;
 * otherwise it marks both as checking. Settle clears that mark and records the outcome, which sets
 * the next time a check is allowed. One mutex guards both maps, and AddressKey supplies the
 * address keys.
 */
#include "server/daemon/LoginThrottle.h"

#include <algorithm>
#include <cctype>

namespace server {
namespace {

// After this long without a failure, Forget drops an entry and SettleOne starts its count over.
constexpr auto kForgetAfter = std::chrono::minutes(15);
constexpr auto kLongestDelay = std::chrono::milliseconds(60'000);
// 2^6 times the first delay at most, before the cap.
constexpr int kMostDoublings = 6;

// User names compare without regard to case here, so that "qv" and "QV" share one count whatever
// the engine's comparison.
std::string UserKey(std::string_view user) {
    std::string key(user);
    // The cast to unsigned char keeps bytes above 0x7f from reaching std::toupper as negative
    // values.
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

}  // namespace

bool LoginThrottle::Admits(const Counts& counts, std::string_view key, Clock::time_point now) const {
    const auto it = counts.find(key);
    // A key with no failures is always admitted, even while checks are running; the
    // one-check-at-a-time rule applies only after a failure.
    if (it == counts.end() || it->second.failures == 0) return true;
    return it->second.checking == 0 && now >= it->second.notBefore;
}

void LoginThrottle::Forget(Counts& counts, Clock::time_point now) {
    // Old entries go, so that guessing at many names cannot grow the maps without end.
    std::erase_if(counts, [&](const auto& entry) {
        // An entry with a check running is kept, so that Settle still finds it.
        return entry.second.checking == 0 &&
               (entry.second.failures == 0 || now - entry.second.lastFailure > kForgetAfter);
    });
}

bool LoginThrottle::Admit(std::string_view user, std::string_view address, Clock::time_point now) {
    const std::string userKey = UserKey(user);
    const std::lock_guard lock(mutex_);
    Forget(users_, now);
    Forget(addresses_, now);
    if (!Admits(users_, userKey, now) || !Admits(addresses_, address, now)) return false;
    // operator[] creates the entry when the key is new.
    ++users_[userKey].checking;
    ++addresses_[std::string(address)].checking;
    return true;
}

void LoginThrottle::SettleOne(Counts& counts, std::string_view key, Outcome outcome, Clock::time_point now) {
    const auto it = counts.find(key);
    if (it == counts.end()) return;
    Count& count = it->second;
    count.checking = std::max(0, count.checking - 1);
    if (outcome == Outcome::Succeeded) {
        count.failures = 0;
    } else if (outcome == Outcome::Failed) {
        // A failure long after the previous one starts the count anew.
        if (now - count.lastFailure > kForgetAfter) count.failures = 0;
        count.lastFailure = now;
        ++count.failures;
        // With a first delay of 1000 ms, failure 2 waits 1000 ms, failure 3 waits 2000 and failure
        // 7 waits 32000; failure 8 and later would wait 64000, which the cap cuts to 60000.
        const auto delay =
            count.failures < 2
                ? std::chrono::milliseconds(0)
                : std::min<std::chrono::milliseconds>(
                      firstDelay_ * (1 << std::min(count.failures - 2, kMostDoublings)), kLongestDelay);
        count.notBefore = now + delay;
    }
}

void LoginThrottle::Settle(std::string_view user, std::string_view address, Outcome outcome,
                           Clock::time_point now) {
    const std::string userKey = UserKey(user);
    const std::lock_guard lock(mutex_);
    SettleOne(users_, userKey, outcome, now);
    SettleOne(addresses_, address, outcome, now);
}

// IPv4 and v4-mapped IPv6 give the same dotted key. Any other IPv6 address keeps only its upper 64
// bits, so 2001:db8:1:2:aaaa:bbbb:cccc:dddd becomes 2001:db8:1:2::/64.
std::string AddressKey(const asio::ip::address& address) {
    if (address.is_v4()) return address.to_string();
    const asio::ip::address_v6 v6 = address.to_v6();
    if (v6.is_v4_mapped()) return asio::ip::make_address_v4(asio::ip::v4_mapped, v6).to_string();
    asio::ip::address_v6::bytes_type bytes = v6.to_bytes();
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    return asio::ip::address_v6(bytes).to_string() + "/64";
}

}  // namespace server
