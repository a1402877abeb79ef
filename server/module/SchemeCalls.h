#pragma once
// The calls that change saved query schemes: InsertConTable, DeleteConTable and ChangeConName. Each
// answers an error text, empty on success; a scheme always belongs to the connected user.

#include "platform/core/Variant.h"

#include <string>

namespace server {

class Session;

/// [name, user, save date, program, scheme text, page index, replace flag].
std::string InsertConTable(Session& session, const platform::Variant& scheme);
/// [name, user, program].
std::string DeleteConTable(Session& session, const platform::Variant& key);
/// [old name, user, program] to [new name, user, program].
std::string ChangeConName(Session& session, const platform::Variant& from, const platform::Variant& to);

}  // namespace server
