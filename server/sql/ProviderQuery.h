#pragma once
// The select of a provider over its own table. A client's data request [condition, order] only ever
// becomes that select's WHERE and ORDER BY: the condition is checked to stay inside its parentheses,
// the order to name columns, and the engine compiles the whole under the rule that it reads that
// one table and nothing else.

#include <memory>
#include <string>
#include <string_view>

namespace server {

class Database;
class Statement;
struct TableDef;

/// SELECT of every column of `table`, WHERE (condition) unless the condition is blank, ORDER BY the
/// order (OrderByClause). Raises ERequestRefused for a condition with a comment, a semicolon or a
/// parenthesis it does not open and close itself.
std::string ProviderSelectSql(const TableDef& table, std::string_view condition, std::string_view order,
                              std::string_view companyDb);

/// That select compiled on the company database so that it may read only `table` (and call harmless
/// functions). Raises ERequestRefused for anything else; nothing has run then.
std::unique_ptr<Statement> PrepareProviderSelect(Database& company, const TableDef& table,
                                                 std::string_view condition, std::string_view order,
                                                 std::string_view companyDb);

/// How many rows that select yields, at most `limit` (0: no limit): SELECT COUNT(*) over the same
/// FROM and WHERE, with the condition checked as for the select. Order plays no part in a count.
std::string ProviderCountSql(const TableDef& table, std::string_view condition, int limit,
                             std::string_view companyDb);

/// That count compiled under the same rule as PrepareProviderSelect; one row of one column.
std::unique_ptr<Statement> PrepareProviderCount(Database& company, const TableDef& table,
                                                std::string_view condition, int limit,
                                                std::string_view companyDb);

}  // namespace server
