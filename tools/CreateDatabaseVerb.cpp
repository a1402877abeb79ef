/*
 * Implements create-db. It checks that exactly one operand follows the verb and that a company
 * name has the database-name form, then opens the configured backend. It tries to open the target
 * database first: success means it exists, and the tool stops with kFailed. Only EDatabaseMissing
 * leads on to creation. Any platform::Exception, whether from loading, probing or creating, is
 * reported as a message and gives kFailed.
 */
#include "tools/CreateDatabaseVerb.h"

#include "platform/core/Exceptions.h"
#include "server/schema/StandardBackend.h"
#include "server/storage/Backend.h"
#include "server/storage/Database.h"
#include "server/storage/ServerConfig.h"
#include "server/storage/StorageErrors.h"
#include "tools/QvTool.h"

namespace tools {
namespace {

constexpr const char* kSystemOption = "--system";

}  // namespace

int RunCreateDatabase(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // args[0] is the verb itself, so the single operand is args[1].
    if (args.size() != 2 || args[1].empty()) {
        err << "qvtool: create-db takes one database name, or --system\n"
               "usage: qvtool create-db NAME | --system\n";
        return kBadArguments;
    }
    const bool system = args[1] == kSystemOption;
    const std::string what = system ? "the system database" : "the company database " + args[1];
    // The name rule is not applied to --system.
    if (!system && !server::IsDatabaseName(args[1])) {
        err << "qvtool: \"" << args[1] << "\" is no database name (a letter, then letters, digits or '_')\n";
        return kBadArguments;
    }
    try {
        const auto backend = server::OpenConfiguredBackend(server::LoadServerConfig());
        try {
            // Opening is used only to test whether the database exists; a successful open means
            // there is nothing to create.
            system ? backend->OpenSystem() : backend->OpenCompany(args[1]);
            err << "qvtool: " << what << " exists already; nothing was changed\n";
            return kFailed;
        } catch (const server::EDatabaseMissing&) {
            // The one case in which a database is made.
        }
        // Creation sits outside the inner try, so its failures reach the outer handler rather than
        // being taken for a missing database.
        system ? backend->CreateSystem() : backend->CreateCompany(args[1]);
        out << "Created " << what << "\n";
        return kOk;
    } catch (const platform::Exception& failure) {
        err << "qvtool: " << failure.Message() << "\n";
    }
    return kFailed;
}

}  // namespace tools
