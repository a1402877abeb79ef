#pragma once
// A compiled SQLite statement.

#include "server/storage/Statement.h"

#include <sqlite3.h>

namespace server {

class SqliteStatement final : public Statement {
  public:
    /// Takes ownership of `statement`, compiled on `db`.
    SqliteStatement(sqlite3* db, sqlite3_stmt* statement);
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
};

}  // namespace server
