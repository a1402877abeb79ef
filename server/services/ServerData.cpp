/*
 * Assembles the SvrData lines from the system database. The user's row gives the group and the
 * base-limit flag, and the group gives the list of groups below it. The user's own permission is
 * used, or else the group's. The program's row gives its table settings. Each lookup answers an
 * empty optional when nothing is found, and TextOf turns that into empty text, so unknown users,
 * groups and programs still yield every line. ServerDataValue reads one value back out of such
 * lines.
 */
#include "server/services/ServerData.h"

#include "platform/core/AnsiString.h"
#include "server/storage/Query.h"
#include "server/storage/SqlQuoting.h"
#include "server/storage/Utf8Text.h"

#include <algorithm>

namespace server {
namespace {

const std::vector<std::string>& ProgramValues() {
    // This order is both the SELECT column order and the order of the output lines, so
    // TextOf(program, i) reads the column named by entry i.
    static const std::vector<std::string> names = {"MAX_RECORD", "M11_TABLE", "M11_KEY",
                                                   "M11_SELECT", "H11_TABLE", "H11_KEY",
                                                   "D11_TABLE",  "D11_KEY",   "D11_SELECT"};
    return names;
}

// One pair per line: a line break inside a value would cut it in two.
std::string Line(std::string_view name, std::string value) {
    std::ranges::replace(value, '\r', ' ');
    std::ranges::replace(value, '\n', ' ');
    return std::string(name) + "=" + value + "\r\n";
}

std::string TextOf(const std::optional<Row>& row, size_t column) {
    return row ? Utf8Of((*row)[column]) : "";
}

std::optional<Row> FirstRow(Database& system, const std::string& sql,
                            const std::vector<platform::Variant>& values) {
    auto rows = QueryRows(system, sql, values);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

std::string GroupList(Database& system, const std::string& group) {
    if (group.empty()) return "";
    // UNION rather than UNION ALL keeps each group once, so a group reached by two paths is listed
    // once; each id is quoted as an SQL literal, giving text such as 'A','B'.
    const auto rows =
        QueryRows(system,
                  "WITH RECURSIVE TREE (GROUP_ID) AS (SELECT ? UNION "
                  "SELECT G.GROUP_ID FROM USER_GROUPS G JOIN TREE T ON G.PARENT_GROUP = T.GROUP_ID) "
                  "SELECT GROUP_ID FROM TREE ORDER BY GROUP_ID",
                  {WideTextOf(group)});
    std::string list;
    for (const Row& row : rows) list += (list.empty() ? "" : ",") + QuoteLiteral(Utf8Of(row[0]));
    return list;
}

std::optional<Row> Permission(Database& system, std::string_view userId, const std::string& group,
                              std::string_view programId) {
    const auto own = FirstRow(
        system, "SELECT POWER_DATA, EX_POWER FROM USER_PERMISSIONS WHERE USER_ID = ? AND PROGRAM_ID = ?",
        {WideTextOf(userId), WideTextOf(programId)});
    // An own permission row wins even when its POWER_DATA is blank; the group's row is read only
    // when the user has none and belongs to a group.
    if (own || group.empty()) return own;
    return FirstRow(
        system, "SELECT POWER_DATA, EX_POWER FROM GROUP_PERMISSIONS WHERE GROUP_ID = ? AND PROGRAM_ID = ?",
        {WideTextOf(group), WideTextOf(programId)});
}

std::optional<Row> UserRow(Database& system, std::string_view userId) {
    // Column 0 (MA003) is read as the user's group and column 1 (MA004) as the base-limited flag.
    return FirstRow(system, "SELECT MA003, MA004 FROM QVRMA WHERE MA001 = ?", {WideTextOf(userId)});
}

}  // namespace

std::string PermissionText(Database& system, std::string_view userId, std::string_view programId) {
    // An unknown user gives an empty group, so only a permission of his own can count.
    return TextOf(Permission(system, userId, TextOf(UserRow(system, userId), 0), programId), 0);
}

std::string ServerDataValue(std::string_view lines, std::string_view name) {
    while (!lines.empty()) {
        // Example: in "A=1\r\nB=2\r\n", the name "b" skips the first line, matches "B" and answers
        // "2"; a line without '=' is passed over, and the first match wins.
        const size_t end = lines.find("\r\n");
        const std::string_view line = lines.substr(0, end);
        const size_t equals = line.find('=');
        if (equals != std::string_view::npos && platform::SameText(line.substr(0, equals), name))
            return std::string(line.substr(equals + 1));
        // When no CR LF remains, the rest is the last line and the loop ends after it.
        lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 2);
    }
    return "";
}

bool GrantsProgram(std::string_view powerData) {
    return !platform::TrimmedView(powerData).empty();
}

std::string BuildServerData(Database& system, std::string_view userId, std::string_view programId) {
    const auto user = UserRow(system, userId);
    const std::string group = TextOf(user, 0);
    const auto permission = Permission(system, userId, group, programId);

    const auto program =
        FirstRow(system, "SELECT " + QuotedList(ProgramValues()) + " FROM PROGRAMS WHERE PROGRAM_ID = ?",
                 {WideTextOf(programId)});

    std::string lines = Line("USER_GROUP", group) + Line("GROUP_LIST", GroupList(system, group)) +
                        Line("POWER_DATA", TextOf(permission, 0)) + Line("EX_POWER", TextOf(permission, 1)) +
                        Line("BaseLimited", TextOf(user, 1) == "Y" ? "Y" : "N");
    for (size_t i = 0; i < ProgramValues().size(); ++i) lines += Line(ProgramValues()[i], TextOf(program, i));
    return lines;
}

}  // namespace server
