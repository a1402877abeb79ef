/*
 * Serves QueryData from a fixed list of parameterised statements, keyed by table and kind. The
 * client's table name is resolved through CompanyTable first, so any accepted spelling matches the
 * schema name. The matching pair then picks one SQL text, whose single placeholder takes the first
 * parameter.
 */
#include "server/services/DataQueries.h"

#include "server/services/CompanyTable.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/TableDef.h"

namespace server {
namespace {

struct Query {
    std::string_view table;
    std::string_view kind;
    std::string_view sql;
};

constexpr Query kQueries[] = {
    {"NUMFD", "01", "SELECT FD002, FD003, FD004 FROM NUMFD WHERE FD001 = ? ORDER BY FD002"},
    {"ADMMD", "03", "SELECT MD002, MD003, MD004 FROM ADMMD WHERE MD001 = ? ORDER BY MD002"},
};

}  // namespace

ServiceAnswer QueryData(Database& company, std::string_view table, std::string_view kind,
                        const platform::Variant& parameters, std::string_view companyDb) {
    const TableDef& queried = CompanyTable(table, companyDb);
    for (const Query& query : kQueries) {
        // Both must match, so a known table asked with an unknown kind falls through to the
        // refusal below.
        if (queried.name != query.table || kind != query.kind) continue;
        // Only the first element is bound as the query value.
        const auto arguments = ArrayElements(parameters, 1, "QueryData's parameters");
        const auto rows = QueryRows(company, query.sql, {arguments.front()});
        // No rows gives the default ServiceAnswer, not a true answer holding an empty array.
        if (rows.empty()) return {};
        return {true, RowsArray(rows)};
    }
    throw ERequestRefused("QueryData has no kind \"" + std::string(kind) + "\" for table " + queried.name);
}

}  // namespace server
