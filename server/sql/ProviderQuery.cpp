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
    int depth = 0;
    for (const Token& token : tokens) {
        if (token.kind == TokenKind::Comment)
            throw ERequestRefused("comments are not allowed in a condition");
        if (token.kind != TokenKind::Symbol) continue;
        if (token.text == ";") throw ERequestRefused("a condition cannot contain a semicolon");
        if (token.text == "(") ++depth;
        if (token.text == ")" && --depth < 0)
            throw ERequestRefused("the condition closes a parenthesis it did not open");
    }
    if (depth != 0) throw ERequestRefused("the condition leaves a parenthesis open");
}

}  // namespace

std::string ProviderSelectSql(const TableDef& table, std::string_view condition, std::string_view order,
                              std::string_view companyDb) {
    const std::vector<Token> tokens = Tokenize(condition);
    CheckConditionStaysInside(tokens);
    const std::string where = RemoveCompanyQualifiers(tokens, companyDb);
    std::string sql = "SELECT " + QuotedList(ColumnNames(table)) + " FROM " + QuoteIdentifier(table.name);
    if (!platform::TrimmedView(where).empty()) sql += " WHERE (" + where + ")";
    return sql + OrderByClause(order, table, companyDb);
}

std::unique_ptr<Statement> PrepareProviderSelect(Database& company, const TableDef& table,
                                                 std::string_view condition, std::string_view order,
                                                 std::string_view companyDb) {
    const AccessRule rule{ClientAccess::ReadOneTable, {table.name}};
    ClientStatement compiled =
        company.PrepareClient(ProviderSelectSql(table, condition, order, companyDb), rule);
    if (compiled.kind != StatementKind::Select) throw ERequestRefused("a provider only selects");
    return std::move(compiled.statement);
}

}  // namespace server
