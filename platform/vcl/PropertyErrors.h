#pragma once
// Errors of the published-property system.

#include "platform/core/Exceptions.h"

namespace platform {

/// A property exists but cannot be used that way (read-only, wrong kind, wrong class).
using EPropertyError = NamedException<"EPropertyError">;
/// A text names no element of an enumeration or set type.
using EPropertyConvertError = NamedException<"EPropertyConvertError">;

}  // namespace platform
