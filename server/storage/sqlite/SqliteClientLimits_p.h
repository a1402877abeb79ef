#pragma once
// What a statement shaped by a client's text may do while it runs: its budget of engine work and of
// value length, and for writes the rows it may touch. Installed on the connection for the length of
// each step only, so the server's own statements on the same connection run without them.

#include "server/storage/Database.h"

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

namespace server {

class SqliteClientLimits {
  public:
    /// A condition of the row scope, resolved to the column's position in its table.
    struct ScopeColumn {
        std::string table;
        int position;
        RowCondition condition;
    };

    /// `scope` outlives the limits.
    SqliteClientLimits(sqlite3* db, const ClientBudget& budget, const std::vector<ScopeColumn>& scope);
    SqliteClientLimits(const SqliteClientLimits&) = delete;
    SqliteClientLimits& operator=(const SqliteClientLimits&) = delete;

    /// sqlite3_step under the limits: raises ERequestRefused when the statement exceeded its budget
    /// or touched a row outside its scope, else answers the step's result code.
    int Step(sqlite3_stmt* statement);
    /// A full budget again, for the statement's next run.
    void Reset();
    /// Instructions the statement ran since its run began, counted in the handler's strides.
    int64_t Used() const { return used_; }

  private:
    static int OnProgress(void* self);
    static void OnPreupdate(void* self, sqlite3* db, int operation, const char* database, const char* table,
                            sqlite3_int64 oldKey, sqlite3_int64 newKey);
    /// The first condition the old or new row of a change of `table` does not meet, or nullptr.
    const RowCondition* ConditionMissed(int operation, const char* table) const;

    sqlite3* db_;
    ClientBudget budget_;
    const std::vector<ScopeColumn>& scope_;
    int64_t used_ = 0;
    bool exhausted_ = false;
    std::string outside_;
};

/// Keeps a pre-update hook on the connection while a scoped statement compiles: the engine then never
/// compiles a DELETE without WHERE into emptying the table at once, which no hook would see.
class ScopedCompileWatch {
  public:
    ScopedCompileWatch(sqlite3* db, bool watch);
    ~ScopedCompileWatch();
    ScopedCompileWatch(const ScopedCompileWatch&) = delete;
    ScopedCompileWatch& operator=(const ScopedCompileWatch&) = delete;

  private:
    sqlite3* db_;
};

/// The scope conditions of `rule` resolved against the columns of each of its tables on `db`;
/// ERequestRefused when a table lacks a scope column.
std::vector<SqliteClientLimits::ScopeColumn> ResolveRowScope(sqlite3* db, const AccessRule& rule);

}  // namespace server
