/*
 * Wraps TableProvider for the main table and requires the query right before every read, count or
 * save. A row limit set through SetTopRow applies to the next data request only. Counts prefer the
 * engine's kept row count when the request has no condition. A save builds an Applicant from the
 * session, runs DeltaApplier, then lets the history upkeep run.
 */
#include "server/module/MainProvider.h"

#include "platform/core/AnsiString.h"
#include "server/module/DeltaApplier.h"
#include "server/module/HistoryCalls.h"
#include "server/module/Session.h"
#include "server/services/SystemParameters.h"
#include "server/sql/ProviderQuery.h"
#include "server/storage/RowCounts.h"
#include "server/storage/TableDef.h"

#include <algorithm>

namespace server {

MainProvider::MainProvider(Session& session, const TableDef& table) : TableProvider(session, table) {}

void MainProvider::DataRequest(const platform::Variant& data) {
    session().RequireQueryRight();
    TableProvider::DataRequest(data);
    // The limit is consumed here, so a later request without SetTopRow reads with a limit of 0 (no
    // limit).
    SetRowLimit(nextTopRow_ > 0 ? nextTopRow_ : 0);
    nextTopRow_ = 0;
}

std::unique_ptr<RowCursor> MainProvider::OpenCursor() {
    session().RequireQueryRight();
    return TableProvider::OpenCursor();
}

int MainProvider::CountRows() {
    session().RequireQueryRight();
    // Every row of a counted table: the count the engine keeps with each insert and delete.
    if (platform::TrimmedView(Request().condition).empty()) {
        if (const auto kept = KeptRowCount(session().CompanyReader(), Table().name))
            return static_cast<int>(RowLimit() > 0 ? std::min<int64_t>(*kept, RowLimit()) : *kept);
    }
    // Counted by the engine: stepping the select would read every row of a large table each time
    // a form opens.
    const auto count = PrepareProviderCount(session().CompanyReader(), Table(), Request().condition,
                                            RowLimit(), session().Who().companyDb);
    // A count query that steps no row answers 0.
    return count->Step() ? static_cast<int>(count->Column(0).AsInteger()) : 0;
}

platform::Variant MainProvider::ApplyUpdates(const platform::Variant& delta, int maxErrors, int& errorCount,
                                             std::string_view token) {
    session().RequireQueryRight();
    const Identity& who = session().Who();
    Applicant applicant{session().Rights(),
                        who.userId,
                        session().ServerValue("GROUP_LIST"),
                        who.companyId,
                        who.programId,
                        session().ServerValue("USER_GROUP"),
                        [this, company = who.companyId](std::string_view name) {
                            return SystemParameter(session().System(), company, name);
                        }};
    // previousCodes_ belongs to the provider, so the last refusal code per row key carries over
    // between saves through the same provider.
    platform::Variant result =
        DeltaApplier(session().Company(), Table(), std::move(applicant), previousCodes_)
            .Apply(delta, maxErrors, errorCount, token);
    // The upkeep runs only after Apply returns; when Apply raises, it is skipped.
    ForgetOldHistory(session());
    return result;
}

}  // namespace server
