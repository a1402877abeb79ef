#pragma once
// The server's automation objects: the remote data module "VERAR01I.Class1" (a new one per
// connection, on `backend`) and the lookup server "Z2OdavevA.Class1", which clients connect to but
// never call. In the ProgID factory, a socket connection at the address "127.0.0.1" creates them in
// this process; the daemon creates them for its network connections, bound to the user who logged in.

#include "platform/automation/Dispatch.h"
#include "server/module/Session.h"

#include <memory>
#include <optional>
#include <string_view>

namespace server {

class Backend;

inline constexpr const char* kLookupServerProgId = "Z2OdavevA.Class1";

/// A new object of that ProgID (any letter case); nullptr for any other name.
platform::DispatchPtr CreateServerObject(std::string_view progId, std::shared_ptr<Backend> backend,
                                         std::optional<NetworkUser> boundTo = std::nullopt);

/// Whether the object's session ended for good (its user was disabled while connected): the
/// connection that serves it closes after answering.
bool SessionEnded(const platform::Dispatch& object);

void RegisterServerObjects(std::shared_ptr<Backend> backend);
void UnregisterServerObjects();

}  // namespace server
