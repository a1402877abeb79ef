#pragma once
// Short forms of the server's own statements: bind every parameter, run, collect.

#include "platform/core/Variant.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace server {

class Database;
class Statement;

using Row = std::vector<platform::Variant>;

/// Binds `parameters` to positions 1, 2, ...
void BindAll(Statement& statement, const std::vector<platform::Variant>& parameters);

/// The current row of a statement, every column in order.
Row ReadRow(const Statement& statement);

/// Every row of a query.
std::vector<Row> QueryRows(Database& database, std::string_view sql,
                           const std::vector<platform::Variant>& parameters = {});

/// The first column of the first row; nullopt when there is no row.
std::optional<platform::Variant> QueryValue(Database& database, std::string_view sql,
                                            const std::vector<platform::Variant>& parameters = {});

/// Runs a statement that changes data (inside the caller's transaction) and answers the rows it
/// changed.
int64_t ExecuteWrite(Database& database, std::string_view sql,
                     const std::vector<platform::Variant>& parameters = {});

}  // namespace server
