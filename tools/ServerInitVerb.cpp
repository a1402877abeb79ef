/*
 * Implements "server init". It checks the arguments, opens the configured backend and goes on only
 * when OpenSystem reports EDatabaseMissing. Without --demo it calls CreateSystem. With --demo it
 * calls SeedDemoData in place of CreateSystem, adds the showcase data when --showcase is given,
 * and then prints the demo users' passwords returned by GiveDemoPasswords. Any platform::Exception
 * becomes a message on err and the result kFailed.
 */
#include "tools/ServerInitVerb.h"

#include "platform/core/Exceptions.h"
#include "server/demo/DemoData.h"
#include "server/demo/DemoShowcase.h"
#include "server/schema/StandardBackend.h"
#include "server/storage/Backend.h"
#include "server/storage/ServerConfig.h"
#include "server/storage/StorageErrors.h"
#include "tools/DemoNetwork.h"
#include "tools/QvTool.h"

#include <filesystem>

namespace tools {
namespace {

constexpr const char* kUsage = "usage: qvtool server init [--demo [--showcase]]\n";

// demo-init keeps the passwords in the installation's root, the server folder's parent.
std::string PasswordFolder(const std::string& serverPath) {
    // lexically_normal keeps a trailing separator as an empty filename, so both "/opt/q/server/"
    // and "/opt/q/server" give the folder "/opt/q/server". Its parent then yields
    // "/opt/q/passwords/".
    const std::filesystem::path server = std::filesystem::path(serverPath).lexically_normal();
    const std::filesystem::path folder = server.has_filename() ? server : server.parent_path();
    return (folder.parent_path() / "passwords").string() + "/";
}

}  // namespace

int RunServerInit(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // args[0] is "server". The accepted forms are [server, init], [server, init, --demo] and
    // [server, init, --demo, --showcase]. --showcase alone is refused because args[2] must then be
    // --demo.
    const bool demo = args.size() >= 3 && args[2] == "--demo";
    const bool showcase = args.size() == 4 && args[3] == "--showcase";
    if (args.size() < 2 || args[1] != "init" || (args.size() >= 3 && !demo) ||
        (args.size() == 4 && !showcase) || args.size() > 4) {
        err << "qvtool: server takes init, --demo and --showcase at most\n" << kUsage;
        return kBadArguments;
    }
    try {
        const server::ServerConfig config = server::LoadServerConfig();
        const auto backend = server::OpenConfiguredBackend(config);
        // If OpenSystem succeeds, an installation already exists and init leaves it untouched.
        // Only EDatabaseMissing is caught here; any other failure goes to the outer handler.
        try {
            backend->OpenSystem();
            err << "qvtool: the system database exists already; nothing was changed\n";
            return kFailed;
        } catch (const server::EDatabaseMissing&) {
            // A new installation: the one case in which it is made.
        }
        if (!demo) {
            backend->CreateSystem();
            out << "Created the system database (" << config.databaseType << ")\n";
            return kOk;
        }
        // The showcase is seeded only after the demo data. GiveDemoPasswords runs last, once the
        // demo users exist, and gets the folder where the passwords are kept.
        server::SeedDemoData(*backend);
        if (showcase) server::SeedDemoShowcase(*backend);
        const std::string folder = PasswordFolder(config.serverPath);
        out << "Created the system database and the demo company " << server::kDemoCompany << " ("
            << config.databaseType << ")\n"
            << "  passwords for appserverd (kept in " << folder << "):";
        for (const auto& [user, password] : GiveDemoPasswords(*backend, folder))
            out << " " << user << " " << password;
        out << "\n";
        return kOk;
    } catch (const platform::Exception& failure) {
        err << "qvtool: " << failure.Message() << "\n";
    }
    return kFailed;
}

}  // namespace tools
