#pragma once
// The order a client asks of a provider: column names of the provider's table and directions,
// nothing else.

#include <string>
#include <string_view>

namespace server {

struct TableDef;

/// " ORDER BY ..." for `order`, a comma-separated list of columns of `table`, each optionally
/// qualified by the table's name (and the company's database) and followed by ASC or DESC. A blank
/// order gives the primary key, so packets come in a stable order. Raises ERequestRefused for
/// anything else.
std::string OrderByClause(std::string_view order, const TableDef& table, std::string_view companyDb);

}  // namespace server
