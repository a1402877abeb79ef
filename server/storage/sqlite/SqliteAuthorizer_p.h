#pragma once
// The engine-side half of the SQL guard: while a client's text compiles, SQLite asks an authorizer
// about every table read, table written, function called and statement kind, and anything the
// access rule does not allow fails the compilation.
//
// One callback is installed per connection, when it opens, and stays: installing one expires every
// statement compiled on the connection, which would make each client compilation recompile the
// server's kept statements too. The callback asks the judge sitting at the moment, if any; with none
// it allows everything, as the server's own SQL needs.

#include "server/storage/Database.h"

#include <sqlite3.h>

#include <optional>
#include <string>

namespace server {

class SqliteAuthorizer;

/// The connection's one authorizer callback and the judge it asks.
class SqliteAuthorizerSeat {
  public:
    /// Installs the callback on `db` for the connection's lifetime.
    explicit SqliteAuthorizerSeat(sqlite3* db);
    SqliteAuthorizerSeat(const SqliteAuthorizerSeat&) = delete;
    SqliteAuthorizerSeat& operator=(const SqliteAuthorizerSeat&) = delete;

  private:
    friend class SqliteAuthorizer;
    static int Callback(void* self, int action, const char* first, const char* second, const char* database,
                        const char* trigger);

    SqliteAuthorizer* judge_ = nullptr;
};

/// Judges by `rule` whatever compiles on the seat's connection while it sits (its lifetime): a
/// client's text, and the recompilation SQLite makes within a step when the schema changed since.
class SqliteAuthorizer {
  public:
    SqliteAuthorizer(SqliteAuthorizerSeat& seat, const AccessRule& rule);
    ~SqliteAuthorizer();
    SqliteAuthorizer(const SqliteAuthorizer&) = delete;
    SqliteAuthorizer& operator=(const SqliteAuthorizer&) = delete;

    /// Why the first refused action was refused; empty when nothing was.
    const std::string& Refusal() const { return refusal_; }
    /// What the statement does: its first write of a table, else Select when it selects.
    StatementKind Kind() const;

  private:
    friend class SqliteAuthorizerSeat;
    int Decide(int action, const char* first, const char* second, const char* database,
               const char* triggerOrView);
    int Write(StatementKind kind, const char* table, const char* database);
    /// A table of the rule in the main database.
    bool MayTouch(const char* table, const char* database) const;
    /// A table of the rule, wherever the engine left the database unnamed.
    bool MayTouchTable(const char* table) const;
    int Refuse(std::string reason);

    SqliteAuthorizerSeat& seat_;
    SqliteAuthorizer* previous_;
    const AccessRule& rule_;
    std::string refusal_;
    std::optional<StatementKind> write_;
    bool selects_ = false;
};

}  // namespace server
