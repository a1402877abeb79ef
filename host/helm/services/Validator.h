#pragma once
// Com_Validator: checks of values against master tables, queries of definitions and next serial
// numbers, answered by the server.

#include "platform/automation/Dispatch.h"

#include <memory>

namespace helm {

class ServerConnection;

/// CheckValue and QueryData (table, kind, company database, parameters, result), QueryMaxSeq
/// (table, key fields, values, date, program, company database, result), every argument by
/// reference, and the property BaseLimited. The server applies the user's base-data rights itself,
/// so BaseLimited only keeps what the caller set.
std::shared_ptr<platform::AutomationObject> CreateValidator(std::shared_ptr<ServerConnection> server);

}  // namespace helm
