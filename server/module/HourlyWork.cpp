/*
 * Keeps one process-wide timestamp per work and company, guarded by a mutex, and answers whether
 * an hour has passed since that key last answered true.
 */
#include "server/module/HourlyWork.h"

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace server {

bool HourlyWorkDue(std::string_view work, std::string_view companyId) {
    using Clock = std::chrono::steady_clock;
    static std::mutex mutex;
    static std::map<std::string, Clock::time_point, std::less<>> lastRun;
    const Clock::time_point now = Clock::now();
    const std::lock_guard lock(mutex);
    // The first call for a key stores now and answers true. The newline separates work from
    // company in the key.
    const auto [last, first] = lastRun.try_emplace(std::string(work) + '\n' + std::string(companyId), now);
    if (first) return true;
    if (now - last->second < std::chrono::hours(1)) return false;
    last->second = now;
    return true;
}

}  // namespace server
