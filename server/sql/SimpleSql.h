#pragma once
// "SimpleSQL": one read-only statement of a client on its company database.

#include "platform/core/Variant.h"

#include <string_view>

namespace server {

class Database;

/// Runs `sql` after removing company qualifiers and translating "SELECT TOP n", as exactly one
/// statement that only reads the company's tables. Answers its rows as an array of row arrays
/// holding the result columns `fieldList` names (comma-separated, without regard to case), in that
/// order, or every column when the list is blank; Empty when no row came. Raises ERequestRefused,
/// having run nothing, for anything else, and for a listed field the result does not have.
platform::Variant RunSimpleSql(Database& company, std::string_view sql, std::string_view fieldList,
                               std::string_view companyDb);

}  // namespace server
