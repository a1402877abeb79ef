#pragma once
// Reading a stored row of a table by column name: rows hold every column in the table's order.

#include "server/storage/Query.h"

#include <string>
#include <string_view>

namespace server {

struct TableDef;

/// The position of the column in the table's order; ERequestRefused when the table has none.
size_t ColumnIndex(const TableDef& table, std::string_view column);

/// The row's value of the column as UTF-8 text; "" for Null and for a column the table lacks.
std::string TextIn(const TableDef& table, const Row& row, std::string_view column);

}  // namespace server
