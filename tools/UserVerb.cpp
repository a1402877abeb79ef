/*
 * Implements "user". Parse turns the arguments into UserArguments. RunUser then refuses an invalid
 * new user id before asking for any password, reads the password when the verb needs one, opens
 * the system database and carries out the verb in one transaction. add creates the user, grants
 * each company and sets the password. passwd only sets the password, and disable and enable switch
 * the login off or on. Commit is reached only after every step has returned, and any
 * platform::Exception becomes a message on err and the result kFailed.
 */
#include "tools/UserVerb.h"

#include "platform/core/Exceptions.h"
#include "server/schema/StandardBackend.h"
#include "server/services/NetworkLogins.h"
#include "server/services/Users.h"
#include "server/storage/Backend.h"
#include "server/storage/Database.h"
#include "server/storage/ServerConfig.h"
#include "server/storage/TransactionGuard.h"
#include "tools/QvTool.h"

#include <fstream>
#include <optional>

namespace tools {
namespace {

constexpr const char* kUsage =
    "usage: qvtool user add USER --group GROUP [--name NAME] --company COMPANY [--company ...] "
    "[--password-file FILE]\n"
    "       qvtool user passwd USER [--password-file FILE]\n"
    "       qvtool user disable USER | enable USER\n";

// The parsed command: the verb and user come from args[1] and args[2], the rest from option pairs.
// An empty string means the option was not given.
struct UserArguments {
    std::string verb;
    std::string user;
    std::string group;
    std::string name;
    std::vector<std::string> companies;
    std::string passwordFile;
};

// Options follow the user as "--option value" pairs, in any order. A repeated option overwrites
// the earlier one, except --company, which accumulates. Each option is accepted only for the verbs
// that use it, so "disable bob --group x" is refused.
std::optional<UserArguments> Parse(const std::vector<std::string>& args) {
    if (args.size() < 3) return std::nullopt;
    UserArguments parsed{args[1], args[2], "", "", {}, ""};
    for (size_t i = 3; i + 1 < args.size(); i += 2) {
        const std::string& option = args[i];
        const std::string& value = args[i + 1];
        if (option == "--group" && parsed.verb == "add")
            parsed.group = value;
        else if (option == "--name" && parsed.verb == "add")
            parsed.name = value;
        else if (option == "--company" && parsed.verb == "add")
            parsed.companies.push_back(value);
        else if (option == "--password-file" && (parsed.verb == "add" || parsed.verb == "passwd"))
            parsed.passwordFile = value;
        else
            return std::nullopt;
    }
    // The loop stops before a lone trailing word, so an odd count is caught here. For example,
    // "passwd bob --password-file" leaves one word over and is refused.
    if ((args.size() - 3) % 2 != 0) return std::nullopt;
    // add needs a group and at least one company; --name may stay empty.
    if (parsed.verb == "add" && (parsed.group.empty() || parsed.companies.empty())) return std::nullopt;
    // The verb is checked after the loop, because an unknown verb with no options never enters it.
    if (parsed.verb != "add" && parsed.verb != "passwd" && parsed.verb != "disable" &&
        parsed.verb != "enable")
        return std::nullopt;
    return parsed;
}

// The first line, without its line end.
std::string ReadPassword(const std::string& file, std::istream& in) {
    std::string line;
    if (file.empty()) {
        std::getline(in, line);
    } else {
        std::ifstream stream(file, std::ios::binary);
        if (!stream) throw platform::Exception("cannot read the password file " + file);
        std::getline(stream, line);
    }
    // A trailing '\r' is dropped whether the line came from a file or from standard input, so
    // "secret\r\n" yields "secret". An empty file or empty input gives an empty password, which is
    // passed on unchanged.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// Creates the user first, then grants each company in the order given, all within the caller's
// transaction.
void AddUser(server::Database& system, const UserArguments& user) {
    server::AddUser(system, user.user, user.name, user.group);
    for (const std::string& company : user.companies) server::GrantCompany(system, user.user, company);
}

}  // namespace

int RunUser(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    const auto parsed = Parse(args);
    if (!parsed) {
        err << "qvtool: user takes add, passwd, disable or enable and a user\n" << kUsage;
        return kBadArguments;
    }
    // Refused before the password is asked for.
    if (parsed->verb == "add")
        if (const std::string refusal = server::NewUserIdRefusal(parsed->user); !refusal.empty()) {
            err << "qvtool: " << refusal << "\n" << kUsage;
            return kBadArguments;
        }
    try {
        // Only add and passwd read a password. Reading happens before the database is opened, so
        // an unreadable password file fails before any storage is touched.
        const bool withPassword = parsed->verb == "add" || parsed->verb == "passwd";
        const std::string password = withPassword ? ReadPassword(parsed->passwordFile, in) : "";
        const auto backend = server::OpenConfiguredBackend(server::LoadServerConfig());
        const auto system = backend->OpenSystem();
        server::TransactionGuard transaction(*system);
        // For add, the user is created before SetPassword runs, so the password is set on the new
        // user within the same transaction.
        if (parsed->verb == "add") AddUser(*system, *parsed);
        if (withPassword) server::SetPassword(*system, parsed->user, password);
        if (parsed->verb == "disable" || parsed->verb == "enable")
            server::SetLoginDisabled(*system, parsed->user, parsed->verb == "disable");
        transaction.Commit();
        const char* done = parsed->verb == "add"       ? "added"
                           : parsed->verb == "passwd"  ? "has a new password"
                           : parsed->verb == "disable" ? "may not log in"
                                                       : "may log in";
        out << parsed->user << " " << done << "\n";
        return kOk;
    } catch (const platform::Exception& failure) {
        err << "qvtool: " << failure.Message() << "\n";
    }
    return kFailed;
}

}  // namespace tools
