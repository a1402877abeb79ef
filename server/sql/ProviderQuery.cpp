/*
 * Builds and compiles a provider's select and count over its own table. WhereClause checks the
 * condition's tokens and then removes qualifiers; the order goes through OrderByClause. Both
 * become text appended to a SELECT whose columns and FROM come from the table definition.
 * PrepareOneTableSelect compiles the result under an access rule naming only that table, and
 * refuses whatever the engine does not classify as a SELECT.
 */
#include "server/sql/ProviderQuery.h"

#include "platform/core/AnsiString.h"
#include "server/sql/CompanyNames.h"
#include "server/sql/OrderClause.h"
#include "server/sql/SqlLexer.h"
#include "server/storage/Database.h"
#include "server/storage/SqlQuoting.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/TableDef.h"

namespace server {
namespace {

// The condition is put between parentheses; it must not be able to close them, end the statement
// or comment out what follows it.
void CheckConditionStaysInside(const std::vector<Token>& tokens) {
    // depth counts the parentheses the condition has opened and not yet closed.
    int depth = 0;
    for (const Token& token : tokens) {
        if (token.kind == TokenKind::Comment)
            throw ERequestRefused("comments are not allowed in a condition");
        if (token.kind != TokenKind::Symbol) continue;
        if (token.text == ";") throw ERequestRefused("a condition cannot contain a semicolon");
        if (token.text == "(") ++depth;
        // Example: A=1) OR (1=1 takes depth to -1 at its first ), which would close the wrapping
        // parenthesis, and is refused.
        if (token.text == ")" && --depth < 0)
            throw ERequestRefused("the condition closes a parenthesis it did not open");
    }
    // A = (1 leaves depth at 1 and is refused, since it would swallow the clause's own closing
    // parenthesis.
    if (depth != 0) throw ERequestRefused("the condition leaves a parenthesis open");
}

// " WHERE (condition)", or nothing for a blank condition.
std::string WhereClause(std::string_view condition, std::string_view companyDb) {
    const std::vector<Token> tokens = Tokenize(condition);
    // The check runs on the client's tokens before removal, which only drops $$ and database names
    // with their dots, so parentheses and semicolons are unchanged by it.
    CheckConditionStaysInside(tokens);
    const std::string where = RemoveCompanyQualifiers(tokens, companyDb);
    // A condition made only of spaces gives no WHERE.
    return platform::TrimmedView(where).empty() ? std::string() : " WHERE (" + where + ")";
}

std::unique_ptr<Statement> PrepareOneTableSelect(Database& company, const TableDef& table,
                                                 const std::string& sql) {
    // The rule lets the compiled statement read table.name and nothing else.
    const AccessRule rule{ClientAccess::ReadOneTable, {table.name}, {}};
    ClientStatement compiled = company.PrepareClient(sql, rule);
    // The kind is checked after compiling and before any step, so a statement that is not a select
    // never runs.
    if (compiled.kind != StatementKind::Select) throw ERequestRefused("a provider only selects");
    return std::move(compiled.statement);
}

}  // namespace

std::string ProviderSelectSql(const TableDef& table, std::string_view condition, std::string_view order,
                              std::string_view companyDb) {
    return "SELECT " + QuotedList(ColumnNames(table)) + " FROM " + QuoteIdentifier(table.name) +
           WhereClause(condition, companyDb) + OrderByClause(order, table, companyDb);
}

std::string ProviderCountSql(const TableDef& table, std::string_view condition, int limit,
                             std::string_view companyDb) {
    const std::string where = WhereClause(condition, companyDb);
    // Without a row limit the engine counts the table's entries itself, reading no row.
    if (limit <= 0) return "SELECT COUNT(*) FROM " + QuoteIdentifier(table.name) + where;
    // With one, the count stops at the limit: an inner select of the key column, limited.
    const std::string& column =
        table.primaryKey.empty() ? table.columns.front().name : table.primaryKey.front();
    // Example: with limit 100 and 5000 matching rows, the inner select stops at 100 and the count
    // is 100.
    return "SELECT COUNT(*) FROM (SELECT " + QuoteIdentifier(column) + " FROM " +
           QuoteIdentifier(table.name) + where + " LIMIT " + std::to_string(limit) + ") AS counted";
}

std::unique_ptr<Statement> PrepareProviderSelect(Database& company, const TableDef& table,
                                                 std::string_view condition, std::string_view order,
                                                 std::string_view companyDb) {
    return PrepareOneTableSelect(company, table, ProviderSelectSql(table, condition, order, companyDb));
}

std::unique_ptr<Statement> PrepareProviderCount(Database& company, const TableDef& table,
                                                std::string_view condition, int limit,
                                                std::string_view companyDb) {
    return PrepareOneTableSelect(company, table, ProviderCountSql(table, condition, limit, companyDb));
}

}  // namespace server
