/*
 * Parses Connect's argument array and judges the login against the system database. CheckLogin
 * checks the user, then the program, then the company, in that order. The first failure decides
 * the refusal code.
 */
#include "server/services/Login.h"

#include "platform/core/AnsiString.h"
#include "server/services/ServiceValues.h"
#include "server/storage/Utf8Text.h"

namespace server {

ConnectRequest ParseConnectRequest(const platform::Variant& arguments) {
    // Only the first four values are read; any connect option or program flag after them is
    // ignored.
    const auto values = ArrayElements(arguments, 4, "Connect's arguments");
    return {Utf8Of(values[0]), Utf8Of(values[1]), Utf8Of(values[2]), Utf8Of(values[3])};
}

Login CheckLogin(Database& system, const ConnectRequest& request) {
    if (!QueryValue(system, "SELECT 1 FROM QVRMA WHERE MA001 = ?", {WideTextOf(request.userId)}))
        return {LoginResult::UnknownUser, ""};
    if (!QueryValue(system, "SELECT 1 FROM PROGRAMS WHERE PROGRAM_ID = ?", {WideTextOf(request.programId)}))
        return {LoginResult::UnknownProgram, ""};
    const auto database = QueryValue(system, "SELECT DB_NAME FROM COMPANIES WHERE COMPANY_ID = ?",
                                     {WideTextOf(request.companyId)});
    // A company with no row and a database name that differs other than by letter case both give
    // UnknownCompany. On acceptance the name is returned as stored, not as the client typed it.
    if (!database || !platform::SameText(Utf8Of(*database), request.companyDb))
        return {LoginResult::UnknownCompany, ""};
    return {LoginResult::Accepted, Utf8Of(*database)};
}

}  // namespace server
