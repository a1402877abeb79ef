#pragma once
// The users of the ERP (QVRMA) as administrators add them. A user id names the user's folders on
// the workstations (exports, grid views), so a new one holds nothing a path could read as a folder.

#include <string>
#include <string_view>

namespace server {

class Database;

/// Why `userId` may not name a new user; empty when it may: ASCII letters, digits, '_' and '-', 1 to
/// the size of QVRMA.MA001 of them.
std::string NewUserIdRefusal(std::string_view userId);

/// In the caller's transaction: adds the user (code, name, group; base-data rights not limited).
/// ERequestRefused for an id NewUserIdRefusal refuses, a user who exists already or an unknown group.
void AddUser(Database& system, std::string_view userId, std::string_view name, std::string_view group);

}  // namespace server
