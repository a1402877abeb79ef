/*
 * Reads, and when asked replaces, one user's row in USER_PERMISSIONS. The user and program are
 * first resolved case-insensitively against QVRMA and PROGRAMS, and both must exist. Their stored
 * spellings form the key for the delete, the insert and both read-backs. Lookup or database
 * failures are reported on err with status 1.
 */
#include "tools/PermissionVerb.h"

#include "platform/core/Exceptions.h"
#include "server/schema/StandardBackend.h"
#include "server/storage/Backend.h"
#include "server/storage/Database.h"
#include "server/storage/Query.h"
#include "server/storage/ServerConfig.h"
#include "server/storage/TransactionGuard.h"
#include "server/storage/Utf8Text.h"
#include "tools/QvTool.h"

#include <optional>

namespace tools {

int RunPermission(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Three to five arguments: the verb, user and program, then an optional POWER_DATA and an
    // optional EX_POWER.
    if (args.size() < 3 || args.size() > 5) {
        err << "qvtool: permission takes a user, a program, a permission text and component overrides at "
               "most\n"
               "usage: qvtool permission USER PROGRAM [POWER_DATA [EX_POWER]]\n";
        return kBadArguments;
    }
    try {
        const auto backend = server::OpenConfiguredBackend(server::LoadServerConfig());
        const auto system = backend->OpenSystem();
        // Users and programs are named in any letter case, as at the login.
        const auto user = server::QueryValue(*system, "SELECT MA001 FROM QVRMA WHERE UPPER(MA001) = UPPER(?)",
                                             {server::WideTextOf(args[1])});
        if (!user) {
            err << "qvtool: the installation has no user \"" << args[1] << "\"\n";
            return kFailed;
        }
        const auto program =
            server::QueryValue(*system, "SELECT PROGRAM_ID FROM PROGRAMS WHERE UPPER(PROGRAM_ID) = UPPER(?)",
                               {server::WideTextOf(args[2])});
        if (!program) {
            err << "qvtool: the installation has no program \"" << args[2] << "\"\n";
            return kFailed;
        }
        const std::vector<platform::Variant> key = {*user, *program};
        // Only a given POWER_DATA causes a write. Deleting first turns the insert into a
        // replacement of any existing row, within one transaction.
        if (args.size() > 3) {
            server::TransactionGuard transaction(*system);
            server::ExecuteWrite(*system, "DELETE FROM USER_PERMISSIONS WHERE USER_ID = ? AND PROGRAM_ID = ?",
                                 key);
            server::ExecuteWrite(*system,
                                 "INSERT INTO USER_PERMISSIONS (USER_ID, PROGRAM_ID, POWER_DATA, EX_POWER) "
                                 "VALUES (?, ?, ?, ?)",
                                 {key[0], key[1], server::WideTextOf(args[3]),
                                  server::WideTextOf(args.size() > 4 ? args[4] : std::string())});
            transaction.Commit();
        }
        // Reading back after the write prints what the database now holds rather than echoing the
        // arguments.
        const auto powerData = server::QueryValue(
            *system, "SELECT POWER_DATA FROM USER_PERMISSIONS WHERE USER_ID = ? AND PROGRAM_ID = ?", key);
        const auto extraPowers = server::QueryValue(
            *system, "SELECT EX_POWER FROM USER_PERMISSIONS WHERE USER_ID = ? AND PROGRAM_ID = ?", key);
        // A missing row or a NULL column prints as an empty quoted text, so a user with no row
        // shows as two empty quoted texts.
        const auto text = [](const std::optional<platform::Variant>& value) {
            return value && !value->IsNull() ? server::Utf8Of(*value) : std::string();
        };
        out << server::Utf8Of(*user) << ' ' << server::Utf8Of(*program) << " \"" << text(powerData) << "\" \""
            << text(extraPowers) << "\"\n";
        return kOk;
    } catch (const platform::Exception& failure) {
        err << "qvtool: " << failure.Message() << "\n";
    }
    return kFailed;
}

}  // namespace tools
