#pragma once
// A compiled SQLite statement.

#include "server/storage/Statement.h"

#include <sqlite3.h>

#include <memory>
#include <string>

namespace server {

class SqliteClientLimits;
class SqliteStatementShelf;

class SqliteStatement final : public Statement {
  public:
    /// Takes ownership of `statement`, compiled on `db`; a client's statement steps under `limits`.
    SqliteStatement(sqlite3* db, sqlite3_stmt* statement,
                    std::unique_ptr<SqliteClientLimits> limits = nullptr);
    /// Takes `statement`, compiled from the server's own `sql` on `db` under `schemaVersion`, and hands
    /// it back to `shelf` at the end instead of finalizing it, while the shelf lasts.
    SqliteStatement(sqlite3* db, sqlite3_stmt* statement, std::weak_ptr<SqliteStatementShelf> shelf,
                    std::string sql, int schemaVersion);
    ~SqliteStatement() override;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void Bind(int position, const platform::Variant& value) override;
    bool Step() override;
    void Reset() override;
    int ColumnCount() const override;
    std::string ColumnName(int column) const override;
    platform::Variant Column(int column) const override;

  private:
    sqlite3* db_;
    sqlite3_stmt* statement_;
    bool readOnly_;
    std::unique_ptr<SqliteClientLimits> limits_;
    std::weak_ptr<SqliteStatementShelf> shelf_;
    std::string sql_;
    int schemaVersion_ = -1;
};

}  // namespace server
