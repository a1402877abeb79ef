#pragma once
// The tables' definitions in PostgreSQL's DDL: names unquoted (so they fold to lower case, as the
// server's SQL names them), text columns text with their length as a check, integers bigint, reals double
// precision, lists of values and required columns as constraints.

#include <string>

namespace server {

struct TableDef;

std::string PgCreateTableSql(const TableDef& table);

}  // namespace server
