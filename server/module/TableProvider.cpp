/*
 * Turns a client's data request into condition and order texts and checks it by compiling the
 * provider's select before adopting it. Each cursor compiles that select again on the lane's
 * reader connection. It steps through the rows and skips those outside the current scope, under
 * the row limit. Changing the request or the scope forgets the read position.
 */
#include "server/module/TableProvider.h"

#include "platform/db/ProviderProtocol.h"
#include "server/module/Session.h"
#include "server/sql/ProviderQuery.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/TableDef.h"
#include "server/storage/Utf8Text.h"

namespace server {

RequestTexts ReadDataRequest(const platform::Variant& data) {
    if (data.IsEmptyOrNull()) return {};
    // Anything but a one-dimensional array with at least one element is refused.
    if (!data.IsArray() || data.DimCount() != 1 || data.HighBound() < data.LowBound())
        throw ERequestRefused("a data request is [condition, order]");
    const auto text = [&data](int index) {
        const int at = data.LowBound() + index;
        // Indexes count from the array's lower bound; a missing or Empty/Null element gives empty
        // text. For example, bounds 1..1 give the condition from element 1 and an empty order.
        return at > data.HighBound() || data[at].IsEmptyOrNull() ? std::string() : Utf8Of(data[at]);
    };
    return {text(0), text(1)};
}

TableProvider::TableProvider(Session& session, const TableDef& table, ReadLane lane)
    : session_(session), table_(table), lane_(lane) {}

void TableProvider::DataRequest(const platform::Variant& data) {
    RequestTexts request = ReadDataRequest(data);
    // The compiled statement is discarded: this only proves the request compiles, and a throw here
    // keeps request_ unchanged.
    PrepareSelect(request);
    request_ = std::move(request);
    ForgetPosition();
}

platform::Variant TableProvider::ApplyUpdates(const platform::Variant&, int, int&, std::string_view) {
    // Always refuses; only a derived provider can apply updates.
    RefuseUpdates(table_);
}

std::unique_ptr<Statement> TableProvider::PrepareSelect(const RequestTexts& request) {
    return PrepareProviderSelect(Reader(), table_, request.condition, request.order,
                                 session_.Who().companyDb);
}

void TableProvider::SetScope(RowScope scope) {
    scope_ = std::move(scope);
    ForgetPosition();
}

std::unique_ptr<RowCursor> TableProvider::OpenCursor() {
    // Held as shared_ptr so the lambda can be copied. The scope is copied now, so a later SetScope
    // does not change an already open cursor.
    std::shared_ptr<Statement> select = PrepareSelect(request_);
    return std::make_unique<RowCursor>(
        [select, scope = scope_]() -> std::optional<Row> {
            while (select->Step()) {
                Row row = ReadRow(*select);
                // Rows outside the scope are skipped inside the loop, so the cursor never yields
                // them.
                if (!scope || scope(row)) return row;
            }
            return std::nullopt;
        },
        rowLimit_);
}

}  // namespace server
