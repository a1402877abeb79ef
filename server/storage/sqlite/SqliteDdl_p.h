#pragma once
// Table definitions rendered as SQLite DDL.

#include "server/storage/History.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

struct TableDef;

/// CREATE TABLE with column types, NOT NULL, size and value checks, the primary key and the
/// foreign keys of the definition.
std::string CreateTableSql(const TableDef& table);

/// CREATE INDEX for each index of the definition beside its primary key.
std::vector<std::string> CreateIndexSql(const TableDef& table);

/// The triggers that record every insert, update and delete of the table in HISTORY (History.h),
/// each entry as written from outside the server; the columns
/// `unrecorded` are left out, and an update that changes none of the others records nothing.
std::vector<std::string> KeepHistorySql(const TableDef& table, const std::vector<std::string>& unrecorded);
/// True for the name of such a trigger. They build an entry's fields with printf, which client SQL
/// may not call; the authorizer lets these triggers call it.
bool IsHistoryTrigger(std::string_view name);

/// The statements that make a connection's entries name `writer` (History.h): a temporary trigger,
/// the connection's own, that fills in each entry as the schema's triggers write it; without a
/// writer it is dropped.
std::vector<std::string> HistoryWriterSql(const std::optional<HistoryWriter>& writer);

/// The statements that start the table's row in ROW_COUNTS from the rows it holds and keep it by
/// triggers after every insert and delete.
std::vector<std::string> KeepRowCountSql(const TableDef& table);

/// The triggers that move ACCESS_VERSION on after every insert, update and delete of the table.
std::vector<std::string> WatchAccessSql(const TableDef& table);

}  // namespace server
