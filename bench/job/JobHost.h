#pragma once
// What the job's benchmarks do as the shell: load PTCI08C.so and make the Manager of a logged-in user.

#include "module/DLLController.h"
#include "platform/core/Variant.h"

#include <string>

namespace bench {

/// GetController of the module (QVR_PTCI08C_FILE), loaded once for the life of the program, as in the
/// shell; std::runtime_error when it cannot be loaded.
module::GetControllerFunction ModuleEntry();

/// The shell's Manager for `user` of `company` running PTCI08, logged in already as the shell is
/// before it opens a job.
platform::Variant NewManager(const std::string& user, const std::string& company);

}  // namespace bench
