/*
 * Validates and adds users in the system database's QVRMA table; the limit on an id's length comes
 * from the system schema.
 */
#include "server/services/Users.h"

#include "server/schema/SystemSchema.h"
#include "server/storage/Query.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/Utf8Text.h"

#include <algorithm>
#include <string>

namespace server {
namespace {

size_t UserIdSize() {
    // The width of MA001 in the system schema is looked up once and kept for the life of the
    // process.
    static const size_t size =
        static_cast<size_t>(FindColumn(*FindTable(SystemTables(), "QVRMA"), "MA001")->size);
    return size;
}

bool IsUserIdCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

std::string NewUserIdRefusal(std::string_view userId) {
    // Empty text means the id is acceptable; with a width of 10, "ab-1" passes while "" and "a b"
    // are refused.
    if (!userId.empty() && userId.size() <= UserIdSize() && std::ranges::all_of(userId, IsUserIdCharacter))
        return {};
    return "a user id is 1 to " + std::to_string(UserIdSize()) + " letters, digits, '_' or '-', not \"" +
           std::string(userId) + "\"";
}

void AddUser(Database& system, std::string_view userId, std::string_view name, std::string_view group) {
    const std::string user(userId);
    // The checks run in order (the id's form, an existing user, then the group), so nothing is
    // written unless all three pass.
    if (std::string refusal = NewUserIdRefusal(userId); !refusal.empty()) throw ERequestRefused(refusal);
    if (QueryValue(system, "SELECT 1 FROM QVRMA WHERE MA001 = ?", {WideTextOf(user)}))
        throw ERequestRefused("the user \"" + user + "\" exists already");
    if (!QueryValue(system, "SELECT 1 FROM USER_GROUPS WHERE GROUP_ID = ?", {WideTextOf(group)}))
        throw ERequestRefused("there is no group \"" + std::string(group) + "\"");
    // MA004 starts as 'N', which BuildServerData reports as BaseLimited N; MA003 holds the group
    // it reads back as USER_GROUP.
    ExecuteWrite(system, "INSERT INTO QVRMA (MA001, MA002, MA003, MA004) VALUES (?, ?, ?, 'N')",
                 {WideTextOf(user), WideTextOf(name), WideTextOf(group)});
}

}  // namespace server
