/*
 * Implements "sysparam": it reads one system parameter of a company and, when a value is given,
 * stores that value first. The arguments are checked before any storage is opened. The name must
 * fit the NAME column's width and characters, and the value must fit VALUE, counted in characters.
 * The company is matched without regard to case and then used in the spelling stored in COMPANIES.
 * The write updates an existing row or inserts a new one inside a transaction, and a final read
 * reports what is actually stored.
 */
#include "tools/SystemParameterVerb.h"

#include "platform/core/Exceptions.h"
#include "server/schema/StandardBackend.h"
#include "server/storage/Backend.h"
#include "server/storage/Database.h"
#include "server/storage/Query.h"
#include "server/storage/ServerConfig.h"
#include "server/storage/TransactionGuard.h"
#include "server/storage/Utf8Text.h"
#include "tools/QvTool.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace tools {
namespace {

// The widths of SYSTEM_PARAMETERS.NAME and VALUE.
constexpr size_t kNameLength = 20;
constexpr size_t kValueLength = 255;

// Returns the name upper-cased, so "sys088" becomes "SYS088". It returns nullopt when the name is
// empty, longer than 20 bytes, or holds anything but letters, digits and '_'. Upper-casing these
// characters never changes the length, so the check made before it still holds.
std::optional<std::string> ParameterName(const std::string& text) {
    if (text.empty() || text.size() > kNameLength) return std::nullopt;
    std::string name;
    for (const char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return std::nullopt;
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx). For example, "aé" is 3 bytes
// but counts as 2, so the limit of 255 applies to characters, not bytes.
size_t CharacterCount(const std::string& utf8) {
    return static_cast<size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

int RunSystemParameter(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto usage = [&err](const std::string& problem) {
        err << "qvtool: " << problem << "\nusage: qvtool sysparam COMPANY NAME [VALUE]\n";
        return kBadArguments;
    };
    // args[0] is the verb, so a size of 3 means reading and a size of 4 means setting.
    if (args.size() != 3 && args.size() != 4)
        return usage("sysparam takes a company, a name and a value at most");
    const std::optional<std::string> name = ParameterName(args[2]);
    if (!name) return usage("a parameter name is 1 to 20 letters, digits or '_', not \"" + args[2] + "\"");
    const bool setting = args.size() == 4;
    if (setting && CharacterCount(args[3]) > kValueLength)
        return usage("a parameter value holds at most 255 characters");

    try {
        const auto backend = server::OpenConfiguredBackend(server::LoadServerConfig());
        const auto system = backend->OpenSystem();
        // Companies are named in any letter case, as at the login.
        const auto company =
            server::QueryValue(*system, "SELECT COMPANY_ID FROM COMPANIES WHERE UPPER(COMPANY_ID) = UPPER(?)",
                               {server::WideTextOf(args[1])});
        if (!company) {
            err << "qvtool: the installation has no company \"" << args[1] << "\"\n";
            return kFailed;
        }
        // The key holds the company id as stored rather than as typed, and the name already
        // upper-cased, which the UPPER(NAME) comparisons below rely on.
        const std::vector<platform::Variant> key = {*company, server::WideTextOf(*name)};
        if (setting) {
            server::TransactionGuard transaction(*system);
            const platform::Variant value = server::WideTextOf(args[3]);
            // An update that touches no row means the parameter does not exist yet, so it is
            // inserted. UPPER(NAME) also matches a row stored in another case, and that row keeps
            // its stored name. Commit is reached only after the write has returned.
            if (server::ExecuteWrite(
                    *system,
                    "UPDATE SYSTEM_PARAMETERS SET VALUE = ? WHERE COMPANY_ID = ? AND UPPER(NAME) = ?",
                    {value, key[0], key[1]}) == 0)
                server::ExecuteWrite(
                    *system, "INSERT INTO SYSTEM_PARAMETERS (COMPANY_ID, NAME, VALUE) VALUES (?, ?, ?)",
                    {key[0], key[1], value});
            transaction.Commit();
        }
        // The value is read back in both modes, so setting prints the value as stored.
        const auto value = server::QueryValue(
            *system, "SELECT VALUE FROM SYSTEM_PARAMETERS WHERE COMPANY_ID = ? AND UPPER(NAME) = ?", key);
        if (!value) {
            err << "qvtool: company " << server::Utf8Of(*company) << " has no system parameter " << *name
                << "\n";
            return kFailed;
        }
        // A NULL value prints as empty, for example "SYS088=".
        out << *name << '=' << (value->IsNull() ? std::string() : server::Utf8Of(*value)) << '\n';
        return kOk;
    } catch (const platform::Exception& failure) {
        err << "qvtool: " << failure.Message() << "\n";
    }
    return kFailed;
}

}  // namespace tools
