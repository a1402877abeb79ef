#pragma once
// SvrData: the name=value lines a program reads after Connect.

#include <string>
#include <string_view>

namespace server {

class Database;

/// The lines, CR LF separated, for a user running a program: MAX_RECORD, USER_GROUP, GROUP_LIST
/// (the user's group and every group below it, each in single quotes, comma-separated), POWER_DATA
/// and EX_POWER (the user's own permission for the program, else the group's; empty when neither
/// exists), BaseLimited (Y or N), and the program's M11_TABLE, M11_KEY, M11_SELECT, H11_TABLE,
/// H11_KEY, D11_TABLE, D11_KEY, D11_SELECT. Unknown users and programs give empty values.
std::string BuildServerData(Database& system, std::string_view userId, std::string_view programId);

}  // namespace server
