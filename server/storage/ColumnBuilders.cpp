/*
 * Builds ColumnDef, ForeignKeyDef and TableDef values for schema definitions. Each builder fills
 * the fields of a default-constructed struct and moves its string and vector arguments in.
 */
#include "server/storage/ColumnBuilders.h"

namespace server {
namespace {

// Every column builder goes through here; the fields it does not set keep ColumnDef's defaults.
ColumnDef Column(std::string name, ColumnType type, int size, bool notNull) {
    ColumnDef column;
    column.name = std::move(name);
    column.type = type;
    column.size = size;
    column.notNull = notNull;
    return column;
}

}  // namespace

ColumnDef Text(std::string name, int size, bool notNull) {
    return Column(std::move(name), ColumnType::Text, size, notNull);
}

ColumnDef Integer(std::string name, bool notNull) {
    // Integers carry no size, so 0 is passed.
    return Column(std::move(name), ColumnType::Integer, 0, notNull);
}

ColumnDef Real(std::string name) {
    // A real column is always nullable.
    return Column(std::move(name), ColumnType::Real, 0, false);
}

ColumnDef Numbered(std::string name) {
    // A numbered column is always a NOT NULL integer.
    ColumnDef column = Column(std::move(name), ColumnType::Integer, 0, true);
    column.numbered = true;
    return column;
}

ColumnDef OneOf(std::string name, std::vector<std::string> values, bool notNull) {
    // The size stays 0; the allowed values restrict the text instead, and notNull defaults to
    // true.
    ColumnDef column = Column(std::move(name), ColumnType::Text, 0, notNull);
    column.allowedValues = std::move(values);
    return column;
}

ForeignKeyDef References(std::string column, std::string table, std::string referenced) {
    ForeignKeyDef key;
    // Both lists hold one element, pairing `column` with `referenced`.
    key.columns = {std::move(column)};
    key.table = std::move(table);
    key.references = {std::move(referenced)};
    return key;
}

TableDef Table(std::string name, std::vector<ColumnDef> columns, std::vector<std::string> primaryKey,
               std::vector<ForeignKeyDef> foreignKeys) {
    TableDef table;
    table.name = std::move(name);
    table.columns = std::move(columns);
    table.primaryKey = std::move(primaryKey);
    // Indexes are not set here, so callers such as HistoryTable assign them afterwards.
    table.foreignKeys = std::move(foreignKeys);
    return table;
}

}  // namespace server
