#pragma once
// A statement of the PostgreSQL backend: the server's own run prepared and read whole; a client's
// read through a cursor fetched in batches, all of them under one time limit; a client's write as
// the client role under the row scope.

#include "server/storage/Database.h"
#include "server/storage/postgres/PgConnection_p.h"

#include <chrono>
#include <string>
#include <vector>

namespace server {

class PgDatabase;

/// A value as PostgreSQL's text parameter; nullopt for NULL. EStorageError for a kind no column
/// holds.
std::optional<std::string> PgParameterText(const platform::Variant& value);

enum class PgStatementKind { Server, ClientRead, ClientWrite };

class PgStatement final : public Statement {
  public:
    /// `written` as the server's engines read SQL (run in PostgreSQL's form, PostgresText);
    /// `columns` the names of its result's columns, known before it runs.
    PgStatement(PgDatabase& database, std::string_view written, PgStatementKind kind, AccessRule rule,
                std::vector<std::string> columns);
    ~PgStatement() override;

    void Bind(int position, const platform::Variant& value) override;
    bool Step() override;
    void Reset() override;
    int ColumnCount() const override;
    std::string ColumnName(int column) const override;
    platform::Variant Column(int column) const override;
    int64_t BudgetUsed() const override;

  private:
    /// What is left of the client's time for this run of the statement.
    std::chrono::milliseconds TimeLeft() const;
    void Run();
    void Declare();
    bool Fetch();
    void CloseCursor();
    void AbandonCursor();
    void RunWrite();

    PgDatabase& database_;
    std::string written_;
    std::string sql_;
    PgStatementKind kind_;
    AccessRule rule_;
    std::vector<std::string> columns_;
    PgParameters parameters_;
    PgResult result_;
    int row_ = -1;
    bool started_ = false;
    std::string cursor_;
    uint64_t cursorTransaction_ = 0;
    bool exhausted_ = false;
    /// The time this run's exchanges with the engine took: the client's limit is for all of them.
    std::chrono::steady_clock::duration spent_{};
};

}  // namespace server
