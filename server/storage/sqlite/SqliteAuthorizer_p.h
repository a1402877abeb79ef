#pragma once
// The engine-side half of the SQL guard: while a client's text compiles, SQLite asks this authorizer
// about every table read, table written, function called and statement kind, and anything the
// access rule does not allow fails the compilation.

#include "server/storage/Database.h"

#include <sqlite3.h>

#include <optional>
#include <string>

namespace server {

/// Installed on the connection for its lifetime (one compilation), removed afterwards.
class SqliteAuthorizer {
  public:
    SqliteAuthorizer(sqlite3* db, const AccessRule& rule);
    ~SqliteAuthorizer();
    SqliteAuthorizer(const SqliteAuthorizer&) = delete;
    SqliteAuthorizer& operator=(const SqliteAuthorizer&) = delete;

    /// Why the first refused action was refused; empty when nothing was.
    const std::string& Refusal() const { return refusal_; }
    /// What the statement does: its first write of a table, else Select when it selects.
    StatementKind Kind() const;

  private:
    static int Callback(void* self, int action, const char* first, const char* second, const char* database,
                        const char* trigger);
    int Decide(int action, const char* first, const char* second, const char* database,
               const char* triggerOrView);
    int Write(StatementKind kind, const char* table, const char* database);
    /// A table of the rule in the main database.
    bool MayTouch(const char* table, const char* database) const;
    /// A table of the rule, wherever the engine left the database unnamed.
    bool MayTouchTable(const char* table) const;
    int Refuse(std::string reason);

    sqlite3* db_;
    const AccessRule& rule_;
    std::string refusal_;
    std::optional<StatementKind> write_;
    bool selects_ = false;
};

}  // namespace server
