/*
 * Registers the validation calls on the module's automation object, each capturing the session by
 * reference. CheckValue and QueryData share ValidationCall: the arguments are read by position,
 * the database argument is checked against the connected one, and the check runs on the company
 * connection. The found result is written back into an argument and the found flag is returned.
 * QueryMaxSeq writes its serial back the same way. QueryUDFData passes the connected program to
 * QueryUdfValue.
 */
#include "server/module/ValidationCalls.h"

#include "server/module/ModuleCalls.h"
#include "server/module/Session.h"
#include "server/module/UdfValues.h"
#include "server/services/DataQueries.h"
#include "server/services/SerialNumbers.h"
#include "server/services/ServiceValues.h"
#include "server/services/ValueChecks.h"
#include "server/storage/Utf8Text.h"

namespace server {
namespace {

using platform::Variant;

using Validation = ServiceAnswer (*)(Database&, std::string_view, std::string_view, const Variant&,
                                     std::string_view, const Session&);

// (table, kind, company database, parameters, result by reference) -> whether it found anything.
ModuleCall ValidationCall(Session& session, Validation validation) {
    // args: 0 table, 1 kind, 2 company database, 3 parameters, 4 the result written back.
    return [&session, validation](std::span<Variant> args) {
        session.RequireCompanyDb(Utf8Of(args[2]));
        ServiceAnswer answer = validation(session.Company(), Utf8Of(args[0]), Utf8Of(args[1]), args[3],
                                          session.Who().companyDb, session);
        // The result travels back through the by-reference argument; the returned Variant is only
        // whether anything was found.
        args[4] = std::move(answer.result);
        return Variant(answer.ok);
    };
}

}  // namespace

void RegisterValidationCalls(platform::AutomationObject& object, Session& session) {
    RegisterConnectedCall(
        object, session, "CheckValue", 5,
        ValidationCall(session,
                       [](Database& company, std::string_view table, std::string_view kind,
                          const Variant& parameters, std::string_view companyDb, const Session& who) {
                           // CheckValue also gets the connected user's id, taken from the session
                           // and not from the client.
                           return CheckValue(company, table, kind, parameters, companyDb, who.Who().userId);
                       }));
    RegisterConnectedCall(
        object, session, "QueryData", 5,
        ValidationCall(session, [](Database& company, std::string_view table, std::string_view kind,
                                   const Variant& parameters, std::string_view companyDb, const Session&) {
            return QueryData(company, table, kind, parameters, companyDb);
        }));
    RegisterConnectedCall(object, session, "QueryMaxSeq", 7, [&session](std::span<Variant> args) {
        // The database is at args[5] and the serial is written back to args[6].
        session.RequireCompanyDb(Utf8Of(args[5]));
        const auto serial = QueryMaxSeq(session.Company(), Utf8Of(args[0]), Utf8Of(args[1]), args[2],
                                        Utf8Of(args[3]), session.Who().companyDb);
        // When no serial exists, the client gets empty text and false.
        args[6] = WideTextOf(serial.value_or(""));
        return Variant(serial.has_value());
    });
    RegisterConnectedCall(object, session, "QueryUDFData", 1, [&session](std::span<Variant> args) {
        const auto parameters = ArrayElements(args[0], 3, "QueryUDFData's parameters");
        session.RequireCompanyDb(Utf8Of(parameters[2]));
        return QueryUdfValue(session.Company(), session.Who().programId, Utf8Of(parameters[0]),
                             parameters.size() > 4 ? parameters[4] : Variant(), session.Who().companyDb);
    });
}

}  // namespace server
