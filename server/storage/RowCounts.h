#pragma once
// Row counts the engine keeps. A counted table's inserts and deletes change its row in ROW_COUNTS
// by triggers of the schema, in the transaction of the write itself, whoever writes (the apply
// path, a client's scoped SQL, an import, the server's own statements). Counting a table of a
// million rows then reads one row instead of every entry of an index.

#include "server/storage/TableDef.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace server {

class Database;

/// ROW_COUNTS (TABLE_NAME, ROW_COUNT): one row per counted table.
const TableDef& RowCountsTable();

/// The count kept for `table`; nullopt when the table is not counted.
std::optional<int64_t> KeptRowCount(Database& database, std::string_view table);

}  // namespace server
