/*
 * Answers QueryUDFData for one identifier after checking that an enabled definition of the calling
 * program stores it. The three forms are tried in a fixed order: a stored SELECT in ADMTQ, then
 * "=text", then "TABLE.COLUMN". Source values bind either to the stored query's parameters or to
 * the table's leading key columns. Every value comes back wrapped as [[value]], and a missing row
 * gives Empty.
 */
#include "server/module/UdfValues.h"

#include "server/schema/CompanySchema.h"
#include "server/services/CompanyTable.h"
#include "server/services/ServiceValues.h"
#include "server/storage/Database.h"
#include "server/storage/Query.h"
#include "server/storage/SqlQuoting.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/TableDef.h"
#include "server/storage/Utf8Text.h"

namespace server {
namespace {

using platform::Variant;

Variant Answer(Variant value) {
    return Variant::ArrayOf({Variant::ArrayOf({std::move(value)})});
}

// Whether an enabled definition of the program names the identifier as its value query.
bool IsStoredForProgram(Database& company, std::string_view programId, std::string_view identifier) {
    // The definition row and its joined ADMTK row must both carry 'Y'.
    return QueryValue(company,
                      "SELECT 1 FROM ADMTL JOIN ADMTK ON TK001 = TL001 "
                      "WHERE TL013 = ? AND TL003 = ? AND TL010 = 'Y' AND TK003 = 'Y'",
                      {WideTextOf(identifier), WideTextOf(programId)})
        .has_value();
}

// The administrator's SELECT with the source values bound to its parameters, read-only and under
// the budget of every statement a client causes.
Variant RunStoredQuery(Database& company, std::string_view identifier, const std::string& sql,
                       const std::vector<Variant>& values) {
    const AccessRule rule{ClientAccess::ReadOnly, ClientTableNames(), {}, true};
    ClientStatement compiled = company.PrepareClient(sql, rule);
    // Only a SELECT may run; any other kind is refused even if the read-only rule would allow it.
    if (compiled.kind != StatementKind::Select)
        throw ERequestRefused("the value query \"" + std::string(identifier) + "\" is no SELECT");
    try {
        // Parameters are numbered from 1. A bind failure is taken to mean more values than
        // parameters, while fewer values leave the remaining parameters unbound.
        for (size_t i = 0; i < values.size(); ++i)
            compiled.statement->Bind(static_cast<int>(i + 1), values[i]);
    } catch (const EStorageError&) {
        throw ERequestRefused("the value query \"" + std::string(identifier) + "\" takes fewer than " +
                              std::to_string(values.size()) + " source values");
    }
    // No row, or a result without columns, yields Empty rather than an error.
    if (!compiled.statement->Step() || compiled.statement->ColumnCount() == 0) return Variant();
    return Answer(compiled.statement->Column(0));
}

}  // namespace

Variant QueryUdfValue(Database& company, std::string_view programId, std::string_view identifier,
                      const Variant& sourceValues, std::string_view companyDb) {
    // An empty identifier is refused without querying.
    if (identifier.empty() || !IsStoredForProgram(company, programId, identifier))
        throw ERequestRefused("no user-defined field of " + std::string(programId) +
                              " uses the value query \"" + std::string(identifier) + "\"");
    // Empty/Null source values mean none at all; otherwise they are the elements of the client's
    // array.
    const std::vector<Variant> values = sourceValues.IsEmptyOrNull()
                                            ? std::vector<Variant>{}
                                            : ArrayElements(sourceValues, 0, "the source values");
    // A stored query wins over the other forms. A NULL TQ003 falls through to "=text" and
    // "TABLE.COLUMN".
    if (const auto stored =
            QueryValue(company, "SELECT TQ003 FROM ADMTQ WHERE TQ001 = ?", {WideTextOf(identifier)});
        stored && !stored->IsNull())
        return RunStoredQuery(company, identifier, Utf8Of(*stored), values);
    // "=abc" answers "abc"; the source values are ignored.
    if (identifier.starts_with('=')) return Answer(WideTextOf(identifier.substr(1)));
    // Splits at the first dot: "CUST.NAME" gives table CUST and column NAME.
    const size_t dot = identifier.find('.');
    if (dot == std::string_view::npos)
        throw ERequestRefused("a value query is \"=text\" or \"TABLE.COLUMN\", not \"" +
                              std::string(identifier) + "\"");
    const TableDef& table = CompanyTable(identifier.substr(0, dot), companyDb);
    const ColumnDef* column = FindColumn(table, identifier.substr(dot + 1));
    if (!column)
        throw ERequestRefused("table " + table.name + " has no column \"" +
                              std::string(identifier.substr(dot + 1)) + "\"");
    // More source values than key columns are refused; fewer match only the leading key columns.
    if (values.size() > table.primaryKey.size())
        throw ERequestRefused("table " + table.name + " has a key of " +
                              std::to_string(table.primaryKey.size()) + " columns");

    std::string sql = "SELECT " + QuoteIdentifier(column->name) + " FROM " + QuoteIdentifier(table.name);
    // For example, two values on a key (K1, K2, K3) add WHERE K1 = ? AND K2 = ?; with no values
    // there is no WHERE, and the first row in key order is the answer.
    for (size_t i = 0; i < values.size(); ++i)
        sql += (i ? " AND " : " WHERE ") + QuoteIdentifier(table.primaryKey[i]) + " = ?";
    sql += " ORDER BY " + QuotedList(table.primaryKey) + " LIMIT 1";
    const auto value = QueryValue(company, sql, values);
    // No matching row yields Empty.
    return value ? Answer(*value) : Variant();
}

}  // namespace server
