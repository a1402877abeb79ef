#pragma once
// One connection to one database (a company database or the system database) of a storage engine.

#include "server/storage/History.h"
#include "server/storage/Statement.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

struct TableDef;

/// What SQL text from a client may do; the engine enforces it while it compiles the text.
enum class ClientAccess {
    ReadOneTable,  ///< read the columns of the one table named, call harmless functions; nothing else
    ReadOnly,      ///< one statement reading the tables named
    WriteRows,     ///< one INSERT, UPDATE or DELETE on the tables named, reading them as needed
};

/// A row a client's write may touch holds `value` in `column`.
struct RowCondition {
    std::string column;
    std::string value;

    bool operator==(const RowCondition&) const = default;
};

struct AccessRule {
    ClientAccess access = ClientAccess::ReadOnly;
    /// The tables the statement may touch.
    std::vector<std::string> tables;
    /// For WriteRows: every row the statement inserts, changes or deletes must meet all of these,
    /// before and after the change; the engine stops a statement that touches any other row. Each
    /// table of the rule has these columns.
    std::vector<RowCondition> rowScope;
    /// Whether plain `?` may stand for values the server binds. Only for the administrator's stored
    /// value queries, which come from the company's own tables; a client's text never holds them.
    bool serverBoundValues = false;

    bool operator==(const AccessRule&) const = default;
};

/// What one statement shaped by a client's text may cost before the engine stops it: a query that
/// joins a table to itself six times or recurses without end, and a function asked for a text of
/// gigabytes, end with a refusal instead of holding the server.
struct ClientBudget {
    /// Units of engine work per statement, over all its steps (SQLite: virtual-machine
    /// instructions). Counted, not timed, so the same statement always ends the same way. Reading
    /// and sorting a million rows takes some 20 million; this stops a runaway after a few seconds.
    int64_t steps = 500'000'000;
    /// The longest text or blob a client's statement may produce, in bytes.
    int maxValueBytes = 16 * 1024 * 1024;
};

/// A client statement the engine accepted, with what it found the statement to do.
struct ClientStatement {
    std::unique_ptr<Statement> statement;
    StatementKind kind = StatementKind::Other;
};

/// A connection serves one thread at a time; threads that work in parallel open their own.
class Database {
  public:
    virtual ~Database() = default;

    /// Compiles the server's own SQL. Engine errors raise EStorageError.
    virtual std::unique_ptr<Statement> Prepare(std::string_view sql) = 0;
    /// Compiles SQL that came from a client under `rule`. Raises ERequestRefused, naming the reason,
    /// when the text is not exactly one statement, does not compile, or would do anything the rule
    /// does not allow; nothing of it has run then. The statement runs under the connection's client
    /// budget and the rule's row scope: a step that exceeds them raises ERequestRefused.
    virtual ClientStatement PrepareClient(std::string_view sql, const AccessRule& rule) = 0;
    /// The budget the client statements of this connection run under, each on its own.
    virtual const ClientBudget& Budget() const = 0;

    /// Opens a write transaction, waiting for other writers of the same database.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual bool InTransaction() const = 0;
    /// Runs a write inside the open transaction whose failure ends the transaction anyway (a save's
    /// token, say). An engine that talks to a server may send it with the next statement or the
    /// commit, saving a round trip, and raise its failure there; by default it runs at once.
    virtual void WriteWithNext(std::string_view sql, const std::vector<platform::Variant>& parameters);
    /// Rows changed by the last INSERT, UPDATE or DELETE that completed.
    virtual int64_t ChangedRows() const = 0;

    virtual bool HasTable(std::string_view table) = 0;
    /// Creates the table as defined, inside the open transaction.
    virtual void CreateTable(const TableDef& table) = 0;

    /// Has the engine keep `table`'s row count in ROW_COUNTS (RowCounts.h), which must exist: the
    /// count of the rows the table holds now, then triggers that change it with every insert and
    /// delete in the writer's transaction. Inside the transaction of a migration step.
    virtual void KeepRowCount(const TableDef& table) = 0;

    /// Has every insert, update and delete of `table` move the number of ACCESS_VERSION on
    /// (AccessVersion.h), which must exist, by triggers in the writer's transaction. Inside the
    /// transaction of a migration step.
    virtual void WatchAccess(const TableDef& table) = 0;

    /// Has every insert, update and delete of `table` recorded in HISTORY (History.h), which must
    /// exist, by triggers in the writer's transaction: the row's key, the
    /// action, the time, the writer, and each column that changed, but those in `unrecorded`, with
    /// its old and new value. Inside the transaction of a migration step.
    virtual void KeepHistory(const TableDef& table, const std::vector<std::string>& unrecorded) = 0;

    /// The writer the history entries of this connection's write transactions name from the next
    /// Begin on; nullopt records them as written outside the server. A database without the
    /// history tables (of an older schema) records nothing either way.
    virtual void SetWriter(std::optional<HistoryWriter> writer) = 0;

    /// Takes back what the engine granted client statements on `table` when it created it, for a
    /// table whose reach became ClientReach::Never. Inside the transaction of a migration step.
    virtual void WithdrawFromClients(const TableDef& table) = 0;

    /// The naming dialect clients build SQL text for (the answer to WhatIs "SQLTYPE"): 0 qualifies
    /// tables as database..table, 1 as database.table.
    virtual int SqlType() const = 0;

    /// What a select of rows to change ends with, inside a write transaction, so that no other
    /// writer changes them before this one wrote: " FOR UPDATE" where the engine locks rows, nothing
    /// where a write transaction excludes the other writers anyway (SQLite).
    virtual std::string_view RowLockSuffix() const { return ""; }
};

}  // namespace server
