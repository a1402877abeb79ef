/*
 * Lists the programs a user may launch, with their names in three languages. Candidate programs
 * come from the user's own permissions and from his group's, merged and sorted by code. Each
 * candidate is kept only when GrantsProgram accepts the PermissionText for this user and program.
 * Names are then read from ADMMB in the company database.
 */
#include "server/services/ProgramList.h"

#include "server/services/ServerData.h"
#include "server/storage/Query.h"
#include "server/storage/Utf8Text.h"

namespace server {

std::vector<ProgramEntry> ProgramsOf(Database& system, Database& company, std::string_view user) {
    std::vector<ProgramEntry> programs;
    // The programs of the user's own permissions and of his group's; each runs when the permission
    // that holds for him grants it, as Connect decides.
    for (const Row& row : QueryRows(system,
                                    "SELECT PROGRAM_ID FROM USER_PERMISSIONS WHERE USER_ID = ? UNION "
                                    "SELECT G.PROGRAM_ID FROM GROUP_PERMISSIONS G JOIN QVRMA U ON U.MA003 = "
                                    "G.GROUP_ID WHERE U.MA001 = ? ORDER BY 1",
                                    {WideTextOf(user), WideTextOf(user)})) {
        // A program found in both permission tables appears once, because UNION removes
        // duplicates.
        if (!GrantsProgram(PermissionText(system, user, Utf8Of(row.at(0))))) continue;
        ProgramEntry entry;
        entry.code = Utf8Of(row.at(0));
        // The columns are read in the order MB002, MB012, MB011, which fill the simplified,
        // traditional and English names.
        const auto names =
            QueryRows(company, "SELECT MB002, MB012, MB011 FROM ADMMB WHERE MB001 = ?", {row.at(0)});
        // A missing ADMMB row, a null value or an empty text all fall back to the code. Example:
        // program "ABC" with MB011 null gets englishName "ABC".
        const auto name = [&](size_t column) {
            const bool named =
                !names.empty() && !names[0][column].IsEmptyOrNull() && !Utf8Of(names[0][column]).empty();
            return named ? Utf8Of(names[0][column]) : entry.code;
        };
        entry.simplifiedName = name(0);
        entry.traditionalName = name(1);
        entry.englishName = name(2);
        programs.push_back(std::move(entry));
    }
    return programs;
}

}  // namespace server
