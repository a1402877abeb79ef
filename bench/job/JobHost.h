#pragma once
// What the job's benchmarks do as the shell: load PTCI08C.so and make the Manager of a logged-in user.

#include "module/DLLController.h"
#include "platform/core/Variant.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>

namespace bench {

/// The CPU time this process has used, as a clock: on a busy machine the wall clock would measure
/// the other processes too.
struct ProcessCpuClock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<ProcessCpuClock>;
    static time_point now() {
        timespec used{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
        return time_point(duration(static_cast<int64_t>(used.tv_sec) * 1'000'000'000 + used.tv_nsec));
    }
};

/// GetController of the module (QVR_PTCI08C_FILE), loaded once for the life of the program, as in the
/// shell; std::runtime_error when it cannot be loaded.
module::GetControllerFunction ModuleEntry();

/// The shell's Manager for `user` of `company` running PTCI08, logged in already as the shell is
/// before it opens a job.
platform::Variant NewManager(const std::string& user, const std::string& company);

}  // namespace bench
