#pragma once
// A connection to one SQLite database file.

#include "server/storage/Database.h"

#include <sqlite3.h>

#include <memory>
#include <string>

namespace server {

/// Whether opening a database file may create it.
enum class SqliteOpen { Existing, Create };

class SqliteAuthorizerSeat;
class SqliteStatementShelf;
struct SqliteShelfItem;

class SqliteDatabase final : public Database {
  public:
    /// Opens the file (creating it when missing only with SqliteOpen::Create) with the settings every
    /// server connection uses: write-ahead log, foreign keys on, a busy timeout for concurrent
    /// writers, defensive mode, double-quoted texts always names. Client statements run under
    /// `budget`.
    SqliteDatabase(const std::string& fileName, SqliteOpen mode, const ClientBudget& budget);
    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    std::unique_ptr<Statement> Prepare(std::string_view sql) override;
    ClientStatement PrepareClient(std::string_view sql, const AccessRule& rule) override;
    const ClientBudget& Budget() const override { return budget_; }
    void Begin() override;
    void Commit() override;
    void Rollback() override;
    bool InTransaction() const override;
    int64_t ChangedRows() const override;
    bool HasTable(std::string_view table) override;
    void CreateTable(const TableDef& table) override;
    void KeepRowCount(const TableDef& table) override;
    void WatchAccess(const TableDef& table) override;
    void KeepHistory(const TableDef& table, const std::vector<std::string>& unrecorded) override;
    /// A temporary trigger of this connection names the writer in every entry the schema's triggers
    /// write for it, from the next write on: it lives in the connection's temporary database, so it
    /// costs a save no page of the file, no other connection has it, and a write from outside the
    /// server stays one (a trigger of the database cannot read a connection's temporary table, and a
    /// function of the connection would make every other program's writes fail to compile).
    void SetWriter(std::optional<HistoryWriter> writer) override;
    /// Nothing to take back: every client statement names its tables to the authorizer.
    void WithdrawFromClients(const TableDef&) override {}
    int SqlType() const override;

  private:
    /// A client's text compiled under `rule` and checked, with what it was found to do; ERequestRefused
    /// as PrepareClient says.
    SqliteShelfItem CompileClient(std::string_view sql, const AccessRule& rule);
    void Execute(const std::string& sql, std::string_view doing);
    /// The write-ahead log's hook after each commit: a passive checkpoint once the log grew by
    /// kCheckpointPages since this connection's last one.
    static int CheckpointWhenGrown(void* self, sqlite3* db, const char* schema, int pages);
    bool HasFurtherStatement(const char* tail, const char* end);

    sqlite3* db_ = nullptr;
    ClientBudget budget_;
    std::unique_ptr<SqliteAuthorizerSeat> seat_;
    std::shared_ptr<SqliteStatementShelf> shelf_;
    std::shared_ptr<SqliteStatementShelf> clientShelf_;
    /// The log's pages at this connection's last checkpoint.
    int checkpointedAt_ = 0;
};

}  // namespace server
