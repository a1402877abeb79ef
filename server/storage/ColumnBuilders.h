#pragma once
// Short forms for writing table definitions.

#include "server/storage/TableDef.h"

#include <string>
#include <vector>

namespace server {

ColumnDef Text(std::string name, int size, bool notNull = false);
ColumnDef Integer(std::string name, bool notNull = false);
ColumnDef Real(std::string name);
/// A required integer key that the engine numbers on insert (ColumnDef::numbered).
ColumnDef Numbered(std::string name);
/// A text column that takes only `values`.
ColumnDef OneOf(std::string name, std::vector<std::string> values, bool notNull = true);

/// A foreign key of one column.
ForeignKeyDef References(std::string column, std::string table, std::string referenced);

TableDef Table(std::string name, std::vector<ColumnDef> columns, std::vector<std::string> primaryKey,
               std::vector<ForeignKeyDef> foreignKeys = {});

}  // namespace server
