#pragma once
// Compiled statements of the server's own SQL, kept by their connection for the next use of the same
// text. Compiling is most of the cost of a short statement (a save runs a few of them). A kept
// statement serves only while the schema is the one it was taken under: SQLite would compile it again
// at its first step, but what it says of its columns before that would be the old schema's. Client
// SQL is never kept: it is authorized as it compiles.

#include <sqlite3.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class SqliteStatementShelf {
  public:
    SqliteStatementShelf(sqlite3* db, size_t capacity);
    /// Finalizes every statement kept; the connection closes after.
    ~SqliteStatementShelf();
    SqliteStatementShelf(const SqliteStatementShelf&) = delete;
    SqliteStatementShelf& operator=(const SqliteStatementShelf&) = delete;

    /// The schema's version now (any connection's change of the schema changes it).
    int SchemaVersion();
    /// A statement of exactly `sql` kept under `schemaVersion`, no longer kept; nullptr when there is
    /// none (one kept under another version is finalized).
    sqlite3_stmt* Take(std::string_view sql, int schemaVersion);
    /// Resets `statement` (ending its read), forgets its bindings and keeps it as taken or compiled
    /// under `schemaVersion`; the statement used least recently is finalized when the shelf is full.
    void Put(std::string sql, sqlite3_stmt* statement, int schemaVersion);

  private:
    struct Kept {
        std::string sql;
        sqlite3_stmt* statement;
        int schemaVersion;
    };

    sqlite3_stmt* schemaVersion_ = nullptr;
    size_t capacity_;
    std::vector<Kept> kept_;  // the most recently put last
};

}  // namespace server
