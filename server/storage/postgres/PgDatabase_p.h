#pragma once
// One schema (a company database or the system database) of a PostgreSQL backend, worked on through
// a connection borrowed from the pool for each statement, transaction or read. Statements the server
// writes run as prepared statements; inside a transaction each write runs behind a savepoint, so
// that a failing one (a key violation, say) is refused without ending the transaction, as on
// SQLite. A failed read ends the transaction: it cannot commit then. Client statements run as the company's
// client role; reads through a cursor in a read-only transaction of their own, fetched in batches, so a
// provider's first packet never reads the whole table.

#include "server/storage/Database.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace server {

class PgConnection;
class PgPool;

/// Who client statements run as, and what a client's write may touch.
struct PgClientPolicy {
    /// The company's client role; empty for the system database, which serves no client SQL.
    std::string role;
    /// The columns of a client write's row scope (ATTACH: Parent, CompanyID).
    std::vector<std::string> scopeColumns;
};

class PgDatabase final : public Database {
  public:
    PgDatabase(std::shared_ptr<PgPool> pool, std::string schema, const ClientBudget& budget,
               PgClientPolicy policy, std::vector<std::string> clientTables);
    ~PgDatabase() override;

    std::unique_ptr<Statement> Prepare(std::string_view sql) override;
    ClientStatement PrepareClient(std::string_view sql, const AccessRule& rule) override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;
    bool InTransaction() const override;
    void WriteWithNext(std::string_view sql, const std::vector<platform::Variant>& parameters) override;
    int64_t ChangedRows() const override { return changedRows_; }
    bool HasTable(std::string_view table) override;
    void CreateTable(const TableDef& table) override;
    void KeepRowCount(const TableDef& table) override;
    void WatchAccess(const TableDef& table) override;
    void KeepHistory(const TableDef& table, const std::vector<std::string>& unrecorded) override;
    /// The writer goes into transaction-local settings with each BEGIN, in its round trip.
    void SetWriter(std::optional<HistoryWriter> writer) override { writer_ = std::move(writer); }
    void WithdrawFromClients(const TableDef& table) override;
    int SqlType() const override;
    std::string_view RowLockSuffix() const override { return " FOR UPDATE"; }

    // ---- for the statements

    /// The connection, borrowed from the pool unless one is held, in this database's schema; made
    /// anew first when it broke outside a transaction (the server restarted).
    PgConnection& Connection();
    /// Runs `work` on the connection. When nothing of this database's transaction or read had
    /// reached the server yet and the connection turns out broken (the server restarted since the
    /// connection was last used), runs it once more on a new one: nothing of it was applied. A
    /// failure within a transaction the server had begun is never repeated.
    void OnConnection(const std::function<void(PgConnection&)>& work);
    /// Gives the connection back to the pool unless a transaction or a read holds it: a database
    /// holds one only while it works, so many idle sessions share a small pool.
    void ReleaseIfIdle();

    /// Releases the connection, if idle, at the end of the scope.
    class IdleRelease {
      public:
        explicit IdleRelease(PgDatabase& database) : database_(database) {}
        ~IdleRelease() { database_.ReleaseIfIdle(); }
        IdleRelease(const IdleRelease&) = delete;
        IdleRelease& operator=(const IdleRelease&) = delete;

      private:
        PgDatabase& database_;
    };
    /// The key a statement of the server is prepared under: a plan binds the tables of the schema
    /// it was made for.
    std::string PreparedKey(const std::string& sql) const { return schema_ + "\n" + sql; }
    const PgClientPolicy& Policy() const { return policy_; }
    const ClientBudget& Budget() const override { return budget_; }
    /// Whether Begin opened a transaction (as opposed to a read of client cursors).
    bool InExplicitTransaction() const { return explicit_; }
    /// A cursor opens: a read-only transaction starts unless one is open.
    void OpenCursor();
    /// A cursor closed: the read transaction ends with the last one.
    void CloseCursor();
    /// Changes with each end of a transaction: cursors of an older one are gone.
    uint64_t TransactionNumber() const { return transactionNumber_; }
    void SetChangedRows(int64_t rows) { changedRows_ = rows; }
    std::string NextCursorName() { return "qvr_c" + std::to_string(++cursors_); }

  private:
    /// Refuses a scoped write to a table that cannot hold the scope (it lacks the trigger).
    void CheckScopeHeld(const AccessRule& rule);
    /// The trigger that refuses, while a scoped client write runs, any change of a row outside it.
    void GuardRowScope(const TableDef& table);
    void EndTransaction(bool commit);

    std::shared_ptr<PgPool> pool_;
    std::unique_ptr<PgConnection> connection_;
    std::string schema_;
    ClientBudget budget_;
    PgClientPolicy policy_;
    std::vector<std::string> clientTables_;
    std::optional<HistoryWriter> writer_;
    bool explicit_ = false;
    int openCursors_ = 0;
    uint64_t transactionNumber_ = 0;
    uint64_t cursors_ = 0;
    int64_t changedRows_ = 0;
};

}  // namespace server
