#pragma once
// A compiled SQLite statement.

#include "server/storage/Statement.h"
#include "server/storage/sqlite/SqliteStatementShelf_p.h"

#include <sqlite3.h>

#include <memory>
#include <string>

namespace server {

class SqliteAuthorizerSeat;
class SqliteClientLimits;
struct ClientBudget;

/// Where a statement goes at its end, instead of being finalized, while the shelf lasts: kept for
/// the next use of its text, as compiled under the schema version.
struct SqliteShelfTicket {
    std::weak_ptr<SqliteStatementShelf> shelf;
    std::string sql;
    int schemaVersion = -1;
};

class SqliteStatement final : public Statement {
  public:
    /// Takes the item's statement, compiled from the server's own SQL on `db`.
    SqliteStatement(sqlite3* db, SqliteShelfItem item, SqliteShelfTicket ticket);
    /// Takes the item's statement, compiled from a client's text on `db`: it steps under `budget` and
    /// the shape's row scope, its rule judging what SQLite compiles again within a step (after a
    /// change of the schema) through `seat`.
    SqliteStatement(sqlite3* db, SqliteShelfItem item, SqliteShelfTicket ticket, SqliteAuthorizerSeat& seat,
                    const ClientBudget& budget);
    ~SqliteStatement() override;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void Bind(int position, const platform::Variant& value) override;
    bool Step() override;
    void Reset() override;
    int ColumnCount() const override;
    std::string ColumnName(int column) const override;
    platform::Variant Column(int column) const override;
    int64_t BudgetUsed() const override;

  private:
    int ClientStep();

    sqlite3* db_;
    SqliteShelfItem item_;
    SqliteShelfTicket ticket_;
    bool readOnly_;
    SqliteAuthorizerSeat* seat_ = nullptr;
    std::unique_ptr<SqliteClientLimits> limits_;
};

}  // namespace server
