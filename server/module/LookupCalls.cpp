/*
 * Registers the lookup and phrase calls. Each call first checks that its arguments name the
 * session's own company database, company or user, then serves data from the session's
 * connections.
 */
#include "server/module/LookupCalls.h"

#include "server/module/ModuleCalls.h"
#include "server/module/Session.h"
#include "server/services/LookupData.h"
#include "server/services/Phrases.h"
#include "server/storage/Utf8Text.h"

namespace server {

using platform::Variant;

void RegisterLookupCalls(platform::AutomationObject& object, Session& session) {
    RegisterConnectedCall(object, session, "GetLookupData", 4, [&session](std::span<Variant> args) {
        // The database argument is only checked; the read itself passes the session's companyDb.
        session.RequireCompanyDb(Utf8Of(args[3]));
        return GetLookupData(session.Company(), Utf8Of(args[0]), Utf8Of(args[1]), Utf8Of(args[2]),
                             session.Who().companyDb);
    });
    RegisterConnectedCall(object, session, "GetPhrases", 2, [&session](std::span<Variant> args) {
        session.RequireCompany(Utf8Of(args[0]));
        session.RequireUser(Utf8Of(args[1]));
        return GetPhrases(session.System(), session.Who().companyId, session.Who().userId);
    });
}

}  // namespace server
