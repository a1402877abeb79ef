#include "server/module/SchemeProvider.h"

#include "platform/core/AnsiString.h"
#include "server/module/RowColumns.h"
#include "server/module/Session.h"
#include "server/schema/CompanySchema.h"
#include "server/sql/ProviderQuery.h"
#include "server/storage/Database.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/TableDef.h"
#include "server/storage/Utf8Text.h"

namespace server {
namespace {

const TableDef& Docus() {
    return *FindTable(CompanyTables(), "DOCUS");
}

}  // namespace

// The schemes are read on a lane of their own: the main provider's open position would otherwise keep
// their reads in the snapshot it began with, and a scheme just saved would not be listed.
SchemeProvider::SchemeProvider(Session& session) : TableProvider(session, Docus(), ReadLane::Schemes) {}

void SchemeProvider::Load(std::string_view user, std::string_view program) {
    session().RequireUser(user);
    SetScope([user = std::string(user), program = std::string(program),
              creator = ColumnIndex(Docus(), "CREATOR"),
              programme = ColumnIndex(Docus(), "PROGRAMME")](const Row& row) {
        return Utf8Of(row[creator]) == user && Utf8Of(row[programme]) == program;
    });
    loaded_ = true;
}

std::unique_ptr<Statement> SchemeProvider::PrepareSelect(const RequestTexts& request) {
    if (!platform::TrimmedView(request.condition).empty())
        throw ERequestRefused("the saved query schemes take no condition: each user reads his own");
    return Reader().Prepare(ProviderSelectSql(Docus(), "", request.order, session().Who().companyDb));
}

std::unique_ptr<RowCursor> SchemeProvider::OpenCursor() {
    if (!loaded_) Load(session().Who().userId, session().Who().programId);
    return TableProvider::OpenCursor();
}

}  // namespace server
