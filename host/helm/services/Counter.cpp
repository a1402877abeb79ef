/*
 * Builds the Com_Counter automation object. GETCOUNTER checks the caller's company context against
 * the login, maps the requested operation to one of the server's call names, and forwards the
 * remaining arguments. GetSysInfo is forwarded as it came. The server connection is shared with
 * both lambdas, and the login is copied into GETCOUNTER's.
 */
#include "host/helm/services/Counter.h"

#include "host/helm/services/Manager.h"
#include "host/helm/services/ServerConnection.h"
#include "host/helm/services/ServiceCalls_p.h"
#include "platform/core/AnsiString.h"
#include "platform/core/Exceptions.h"

#include <algorithm>
#include <array>

namespace helm {
namespace {

using platform::Variant;

// The server's calls of the same names; names match without regard to case, so "SimpleSql" is
// "SimpleSQL".
constexpr std::array<std::string_view, 5> kOperations = {"SimpleSQL", "TransactionSQL", "GetUserDefine",
                                                         "SetUserDefine", "QueryUDFData"};

// Matches without regard to case and returns the spelling from kOperations, so "simplesql" reaches
// the server as "SimpleSQL". Any other name throws EOleError before the server is asked.
std::string_view ServerOperation(const Variant& operation) {
    const std::string name = operation.ToStr();
    const auto found = std::find_if(kOperations.begin(), kOperations.end(),
                                    [&](std::string_view known) { return platform::SameText(name, known); });
    if (found == kOperations.end()) throw platform::EOleError("GETCOUNTER has no operation \"" + name + "\"");
    return *found;
}

}  // namespace

std::shared_ptr<platform::AutomationObject> CreateCounter(std::shared_ptr<ServerConnection> server,
                                                          const ShellLogin& login) {
    auto counter = std::make_shared<platform::AutomationObject>("HelmWorkCenter.Counter");
    counter->RegisterMethod("GETCOUNTER", [server, login](std::span<Variant> args) {
        RequireArguments(args, 3, "GETCOUNTER");
        // The third argument must carry the company and its database, and both are checked against
        // the login before anything is forwarded.
        const auto context = Elements(args[2], 2, "GETCOUNTER's context [company, company database]");
        RequireCompany(login, context[0]);
        RequireCompanyDb(login, context[1]);
        const std::string_view operation = ServerOperation(args[0]);
        return Forward(*server, operation, args.subspan(1), 1);
    });
    counter->RegisterMethod(
        "GetSysInfo", [server](std::span<Variant> args) { return Forward(*server, "GetSysInfo", args, 1); });
    return counter;
}

}  // namespace helm
