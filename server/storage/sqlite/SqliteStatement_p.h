#pragma once
// A compiled SQLite statement.

#include "server/storage/Statement.h"

#include <sqlite3.h>

#include <memory>

namespace server {

class SqliteClientLimits;

class SqliteStatement final : public Statement {
  public:
    /// Takes ownership of `statement`, compiled on `db`; a client's statement steps under `limits`.
    SqliteStatement(sqlite3* db, sqlite3_stmt* statement,
                    std::unique_ptr<SqliteClientLimits> limits = nullptr);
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
};

}  // namespace server
