/*
 * Checks what a late-bound caller passed to a service object and forwards calls to the server
 * connection. Each check throws EOleError with a message naming the method, value or name at
 * fault. Forward sends the first arguments through ServerConnection::Call, which fills them by
 * reference, then copies them back so the caller's span holds the server's results.
 */
#include "host/helm/services/ServiceCalls_p.h"

#include "host/helm/services/Manager.h"
#include "host/helm/services/ServerConnection.h"
#include "platform/core/AnsiString.h"
#include "platform/core/Exceptions.h"

#include <algorithm>

namespace helm {
namespace {

void RequireSame(const platform::Variant& given, const std::string& loggedIn, std::string_view what,
                 bool ignoreCase) {
    const std::string text = given.ToStr();
    // An empty value stands for the logged-in name and passes. The user is compared exactly;
    // company and company database use SameText.
    if (text.empty() || (ignoreCase ? platform::SameText(text, loggedIn) : text == loggedIn)) return;
    throw platform::EOleError("The " + std::string(what) + " \"" + text + "\" is not the logged-in " +
                              std::string(what) + " \"" + loggedIn + "\"");
}

}  // namespace

void RequireArguments(std::span<const platform::Variant> args, size_t count, std::string_view method) {
    if (args.size() < count)
        throw platform::EOleError(std::string(method) + " needs " + std::to_string(count) +
                                  " arguments, not " + std::to_string(args.size()));
}

std::vector<platform::Variant> Elements(const platform::Variant& value, size_t minimum,
                                        std::string_view what) {
    std::vector<platform::Variant> elements;
    // Anything but a one-dimensional array leaves the list empty, so it fails the minimum check
    // below unless minimum is zero.
    if (value.IsArray() && value.DimCount() == 1)
        for (int i = value.LowBound(); i <= value.HighBound(); ++i) elements.push_back(value[i]);
    if (elements.size() < minimum)
        throw platform::EOleError(std::string(what) + " must be an array of at least " +
                                  std::to_string(minimum) + " values");
    return elements;
}

void RequireUser(const ShellLogin& login, const platform::Variant& user) {
    RequireSame(user, login.userId, "user", false);
}

void RequireCompany(const ShellLogin& login, const platform::Variant& company) {
    RequireSame(company, login.companyId, "company", true);
}

void RequireCompanyDb(const ShellLogin& login, const platform::Variant& companyDb) {
    RequireSame(companyDb, login.companyDb, "company database", true);
}

platform::Variant Forward(ServerConnection& server, std::string_view method,
                          std::span<platform::Variant> args, size_t count) {
    RequireArguments(args, count, method);
    // Only the first count arguments travel: for QueryMaxSeq that is 7, however many the caller
    // passed.
    std::vector<platform::Variant> forwarded(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(count));
    platform::Variant answer = server.Call(method, forwarded);
    // The by-reference results overwrite the caller's first count arguments; any further ones are
    // left as they were.
    std::copy(forwarded.begin(), forwarded.end(), args.begin());
    return answer;
}

}  // namespace helm
