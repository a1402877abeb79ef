#pragma once
// How the remote data module's calls are registered: a call checks its number of arguments, calls
// on a module without a successful Connect are refused, and any failure reaches the client as
// EOleError with its message, as a failed automation call does.

#include "platform/automation/Dispatch.h"

#include <functional>
#include <span>
#include <string_view>

namespace server {

class Session;

using ModuleCall = std::function<platform::Variant(std::span<platform::Variant> args)>;

/// Registers `call` as method `name`, which needs at least `minimumArguments` arguments.
void RegisterCall(platform::AutomationObject& object, std::string_view name, size_t minimumArguments,
                  ModuleCall call);

/// The same for a call that needs the session connected, with the login and rights it connected
/// with still in force (Session::CheckAccess).
void RegisterConnectedCall(platform::AutomationObject& object, Session& session, std::string_view name,
                           size_t minimumArguments, ModuleCall call);

}  // namespace server
