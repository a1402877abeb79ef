#pragma once
// Table definitions rendered as SQLite DDL.

#include <string>

namespace server {

struct TableDef;

/// CREATE TABLE with column types, NOT NULL, size and value checks, the primary key and the
/// foreign keys of the definition.
std::string CreateTableSql(const TableDef& table);

}  // namespace server
