/*
 * Looks up columns and tables by name without regard to case, and lists column and table names in
 * definition order.
 */
#include "server/storage/TableDef.h"

#include "platform/core/AnsiString.h"

#include <algorithm>

namespace server {

const ColumnDef* FindColumn(const TableDef& table, std::string_view name) {
    // The first case-insensitive match wins, and the pointer addresses the element inside
    // table.columns, valid only while that vector is unchanged.
    const auto found = std::ranges::find_if(
        table.columns, [name](const ColumnDef& column) { return platform::SameText(column.name, name); });
    return found == table.columns.end() ? nullptr : &*found;
}

const TableDef* FindTable(const std::vector<TableDef>& tables, std::string_view name) {
    // Same rule as FindColumn: the first match among `tables`, pointing into the caller's vector.
    const auto found = std::ranges::find_if(
        tables, [name](const TableDef& table) { return platform::SameText(table.name, name); });
    return found == tables.end() ? nullptr : &*found;
}

std::vector<std::string> ColumnNames(const TableDef& table) {
    std::vector<std::string> names;
    // Reserving the exact count avoids regrowth while copying the names in order.
    names.reserve(table.columns.size());
    for (const ColumnDef& column : table.columns) names.push_back(column.name);
    return names;
}

std::vector<std::string> TableNames(const std::vector<TableDef>& tables) {
    std::vector<std::string> names;
    names.reserve(tables.size());
    for (const TableDef& table : tables) names.push_back(table.name);
    return names;
}

}  // namespace server
