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

/// One value of such lines ("M11_TABLE"), the name compared without regard to case; empty when
/// absent.
std::string ServerDataValue(std::string_view lines, std::string_view name);

/// The permission text (POWER_DATA) that holds for a user running a program: his own, else his
/// group's; empty when neither exists.
std::string PermissionText(Database& system, std::string_view userId, std::string_view programId);

/// Whether a permission text lets the user run the program at all: any text but a blank one (it
/// grants browsing; the rest of it says what else).
bool GrantsProgram(std::string_view powerData);

}  // namespace server
