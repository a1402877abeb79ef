#pragma once
// The ProgID factory: automation objects created by programmatic identifier, such as
// CreateOleObject("Excel.Application"). Whoever provides an object registers its factory at start-up.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Variant.h"

namespace platform {

using DispatchFactory = std::function<DispatchPtr()>;

/// Registers (or replaces) the factory of a ProgID; ProgIDs are matched without regard to case.
void RegisterProgId(std::string progId, DispatchFactory factory);
void UnregisterProgId(std::string_view progId);
bool IsProgIdRegistered(std::string_view progId);

/// A new object of the ProgID. Raises EOleSysError "Invalid class string" for an unknown ProgID and
/// EOleSysError "Unspecified error" when the factory makes no object; both messages name the ProgID.
Variant CreateOleObject(std::string_view progId);

}  // namespace platform
