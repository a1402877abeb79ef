/*
 * Defines ROW_COUNTS, keyed by table name, and reads the count kept for one table.
 */
#include "server/storage/RowCounts.h"

#include "server/storage/ColumnBuilders.h"
#include "server/storage/Query.h"

namespace server {

const TableDef& RowCountsTable() {
    static const TableDef table =
        Table("ROW_COUNTS", {Text("TABLE_NAME", 64, true), Integer("ROW_COUNT", true)}, {"TABLE_NAME"});
    return table;
}

std::optional<int64_t> KeptRowCount(Database& database, std::string_view table) {
    const auto count =
        QueryValue(database, "SELECT ROW_COUNT FROM ROW_COUNTS WHERE TABLE_NAME = ?", {std::string(table)});
    // No row means no count is kept for that table, which is not the same as a kept count of 0.
    if (!count) return std::nullopt;
    return count->AsInt64();
}

}  // namespace server
