/*
 * Helpers around Prepare: each compiles the server's SQL, binds parameters by position and steps
 * the statement, collecting every row, the first value or the count of changed rows. The file also
 * supplies Database's default WriteWithNext, which runs the write at once.
 */
#include "server/storage/Query.h"

#include "server/storage/Database.h"

namespace server {

void BindAll(Statement& statement, const std::vector<platform::Variant>& parameters) {
    // Statement positions start at 1, so parameter i goes to position i + 1.
    for (size_t i = 0; i < parameters.size(); ++i) statement.Bind(static_cast<int>(i) + 1, parameters[i]);
}

Row ReadRow(const Statement& statement) {
    Row row;
    const int count = statement.ColumnCount();
    row.reserve(static_cast<size_t>(count));
    for (int column = 0; column < count; ++column) row.push_back(statement.Column(column));
    return row;
}

std::vector<Row> QueryRows(Database& database, std::string_view sql,
                           const std::vector<platform::Variant>& parameters) {
    const auto statement = database.Prepare(sql);
    BindAll(*statement, parameters);
    std::vector<Row> rows;
    while (statement->Step()) rows.push_back(ReadRow(*statement));
    return rows;
}

std::optional<platform::Variant> QueryValue(Database& database, std::string_view sql,
                                            const std::vector<platform::Variant>& parameters) {
    const auto statement = database.Prepare(sql);
    BindAll(*statement, parameters);
    // Only the first step is taken; any further rows and columns are ignored.
    if (!statement->Step()) return std::nullopt;
    return statement->Column(0);
}

int64_t ExecuteWrite(Database& database, std::string_view sql,
                     const std::vector<platform::Variant>& parameters) {
    const auto statement = database.Prepare(sql);
    BindAll(*statement, parameters);
    while (statement->Step()) {
    }
    // Read once stepping has finished, so the count belongs to this statement.
    return database.ChangedRows();
}

void Database::WriteWithNext(std::string_view sql, const std::vector<platform::Variant>& parameters) {
    ExecuteWrite(*this, sql, parameters);
}

}  // namespace server
