#pragma once
// The tables' definitions in PostgreSQL's DDL: names unquoted (so they fold to lower case, as the
// server's SQL names them), text columns text with their length as a check, integers bigint, reals double
// precision, lists of values and required columns as constraints.

#include <string>
#include <vector>

namespace server {

struct TableDef;

std::string PgCreateTableSql(const TableDef& table);
/// CREATE INDEX for each index of the definition beside its primary key.
std::vector<std::string> PgCreateIndexSql(const TableDef& table);

/// The function and triggers that record every insert, update and delete of the table in HISTORY
/// (History.h), leaving out the columns `unrecorded`, and refuse a TRUNCATE of
/// it, which no row trigger would see. The function runs as the schema's owner on `schema`.
std::vector<std::string> PgKeepHistorySql(const TableDef& table, const std::vector<std::string>& unrecorded,
                                          const std::string& schema);

/// The statements that start the table's row in ROW_COUNTS from the rows it holds and keep it by
/// statement triggers after every insert, delete and truncate. The triggers' function runs as the
/// schema's owner on the schema `schema`, so a client role's write counts without any right on
/// ROW_COUNTS.
std::vector<std::string> PgKeepRowCountSql(const TableDef& table, const std::string& schema);

/// The statements that move ACCESS_VERSION on by a statement trigger after every insert, update,
/// delete and truncate of the table; the function runs on the schema `schema`.
std::vector<std::string> PgWatchAccessSql(const TableDef& table, const std::string& schema);

}  // namespace server
