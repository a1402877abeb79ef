#pragma once
// The words scripts and the driver's transcript use for dialog types, buttons and notifications, in
// both directions. Names compare without regard to case.

#include "platform/vcl/ControlTypes.h"
#include "platform/vcl/MessageDialogs.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace helm::script {

/// "Warning", "Error", "Information", "Confirmation", "Custom".
std::string_view DialogTypeName(platform::TMsgDlgType type);
std::optional<platform::TMsgDlgType> DialogTypeOf(std::string_view name);
/// "OK", "Cancel", "Yes", "No", "YesToAll", "NoToAll", "All", "Abort", "Retry", "Ignore"; the number
/// for a result without a button name.
std::string ButtonName(platform::TModalResult result);
std::optional<platform::TModalResult> ButtonOf(std::string_view name);
/// "0x130".
std::string NotifyCode(int32_t code);

}  // namespace helm::script
