/*
 * Maps a column name to its position in the table's column order by pointer distance into
 * table.columns. It reads a row's value there as UTF-8 text, giving "" for a missing column and
 * for an Empty or Null value rather than failing.
 */
#include "server/module/RowColumns.h"

#include "server/storage/StorageErrors.h"
#include "server/storage/TableDef.h"
#include "server/storage/Utf8Text.h"

namespace server {

size_t ColumnIndex(const TableDef& table, std::string_view column) {
    const ColumnDef* found = FindColumn(table, column);
    if (!found)
        throw ERequestRefused("table " + table.name + " has no column \"" + std::string(column) + "\"");
    return static_cast<size_t>(found - table.columns.data());
}

std::string TextIn(const TableDef& table, const Row& row, std::string_view column) {
    if (!FindColumn(table, column)) return "";
    const platform::Variant& value = row[ColumnIndex(table, column)];
    return value.IsEmptyOrNull() ? "" : Utf8Of(value);
}

}  // namespace server
