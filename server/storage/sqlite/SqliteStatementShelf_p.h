#pragma once
// Compiled statements kept by their connection for the next use of the same text. Compiling is most
// of the cost of a short statement (a save runs a few of them, and re-reads its table with the same
// few texts). A kept statement serves only while the schema is the one it was taken under: SQLite
// would compile it again at its first step, but what it says of its columns before that would be the
// old schema's, and a client's statement was judged against the old schema.
//
// A client's statement is kept with the access rule it was judged by and what the judge found it to
// do, and serves again only for the same text under an equal rule: it passed every check of the
// authorizer and of the text for exactly that text, rule and schema, so it would pass them again.

#include "server/storage/Database.h"
#include "server/storage/sqlite/SqliteClientLimits_p.h"

#include <sqlite3.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace server {

/// What a client's statement was compiled under and found to do.
struct SqliteClientShape {
    AccessRule rule;
    StatementKind kind = StatementKind::Other;
    /// The rule's row scope resolved against the schema the statement was compiled under.
    std::vector<SqliteClientLimits::ScopeColumn> scope;
};

/// A compiled statement, with its shape when it comes from a client's text.
struct SqliteShelfItem {
    sqlite3_stmt* statement = nullptr;
    std::unique_ptr<SqliteClientShape> client;
};

class SqliteStatementShelf {
  public:
    SqliteStatementShelf(sqlite3* db, size_t capacity);
    /// Finalizes every statement kept; the connection closes after.
    ~SqliteStatementShelf();
    SqliteStatementShelf(const SqliteStatementShelf&) = delete;
    SqliteStatementShelf& operator=(const SqliteStatementShelf&) = delete;

    /// The schema's version now (any connection's change of the schema changes it).
    int SchemaVersion();
    /// A statement of exactly `sql` kept under `schemaVersion`, no longer kept: the server's own when
    /// `rule` is null, else a client's judged by a rule equal to `rule`. No statement when there is
    /// none (one kept under another version is finalized).
    SqliteShelfItem Take(std::string_view sql, const AccessRule* rule, int schemaVersion);
    /// Resets the item's statement (ending its read), forgets its bindings and keeps it as taken or
    /// compiled under `schemaVersion`; the statement used least recently is finalized when the shelf
    /// is full.
    void Put(std::string sql, SqliteShelfItem item, int schemaVersion);

  private:
    struct Kept {
        std::string sql;
        SqliteShelfItem item;
        int schemaVersion;
    };

    sqlite3_stmt* schemaVersion_ = nullptr;
    size_t capacity_;
    std::vector<Kept> kept_;  // the most recently put last
};

}  // namespace server
