/*
 * Runs a client's ad hoc read. The text loses its company qualifiers, has SELECT TOP n rewritten
 * to a LIMIT, and is compiled under a read-only rule over the client tables before it is stepped.
 * SelectedColumns maps the requested field names to result positions once, and each row is copied
 * in that order into an array.
 */
#include "server/sql/SimpleSql.h"

#include "platform/core/AnsiString.h"
#include "server/schema/CompanySchema.h"
#include "server/sql/CompanyNames.h"
#include "server/sql/SqlLexer.h"
#include "server/sql/TopClause.h"
#include "server/storage/Database.h"
#include "server/storage/NameList.h"
#include "server/storage/StorageErrors.h"

namespace server {
namespace {

// Result column positions in the order of the field list.
std::vector<int> SelectedColumns(const Statement& statement, std::string_view fieldList) {
    std::vector<int> columns;
    // A blank field list takes every result column in result order.
    if (platform::TrimmedView(fieldList).empty()) {
        for (int column = 0; column < statement.ColumnCount(); ++column) columns.push_back(column);
        return columns;
    }
    for (const std::string_view field : SplitNameList(fieldList)) {
        int found = -1;
        // Names match without regard to case; the first matching column wins, and a field listed
        // twice is returned twice.
        for (int column = 0; column < statement.ColumnCount() && found < 0; ++column)
            if (platform::SameText(statement.ColumnName(column), field)) found = column;
        if (found < 0) throw ERequestRefused("the result has no column \"" + std::string(field) + "\"");
        columns.push_back(found);
    }
    return columns;
}

}  // namespace

platform::Variant RunSimpleSql(Database& company, std::string_view sql, std::string_view fieldList,
                               std::string_view companyDb) {
    const std::string bare = RemoveCompanyQualifiers(Tokenize(sql), companyDb);
    // The text is tokenized again because the first tokens point into sql, not into bare.
    const std::string translated = TranslateTopClause(Tokenize(bare));
    const AccessRule rule{ClientAccess::ReadOnly, ClientTableNames(), {}};
    const ClientStatement compiled = company.PrepareClient(translated, rule);
    // The kind is checked before the first Step, so a statement that is not a select runs nothing.
    if (compiled.kind != StatementKind::Select) throw ERequestRefused("SimpleSQL runs a SELECT only");

    Statement& statement = *compiled.statement;
    const std::vector<int> columns = SelectedColumns(statement, fieldList);
    std::vector<platform::Variant> rows;
    while (statement.Step()) {
        std::vector<platform::Variant> row;
        row.reserve(columns.size());
        for (const int column : columns) row.push_back(statement.Column(column));
        rows.push_back(platform::Variant::ArrayOf(std::move(row)));
    }
    // No rows answers an empty Variant rather than an empty array.
    return rows.empty() ? platform::Variant() : platform::Variant::ArrayOf(std::move(rows));
}

}  // namespace server
