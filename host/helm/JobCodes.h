#pragma once
// What starting a job answers, as ExecWork returns it to a module: the job's ResultCode (0 or more)
// when it ran, or one of these.

#include <cstdint>

namespace helm {

inline constexpr int32_t kJobModuleMissing = -1;
inline constexpr int32_t kJobLoadFailed = -2;
/// The module gave no controller.
inline constexpr int32_t kJobNoController = -3;
/// The rights for the request could not be established (another user or company asked).
inline constexpr int32_t kJobRightsError = -4;
/// The user may not run the program.
inline constexpr int32_t kJobNoRight = -5;
inline constexpr int32_t kJobInitializeFailed = -6;
inline constexpr int32_t kJobUnexpected = -7;

}  // namespace helm
