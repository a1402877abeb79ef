/*
 * Serves one PostgreSQL schema through a connection borrowed from the pool only while a statement,
 * transaction or read needs it. Connection() lends it, OnConnection() runs work on it and retries
 * once on a fresh one when the server had seen nothing yet, and IdleRelease hands it back at the
 * end of most public calls. Begin, WriteWithNext and EndTransaction track the explicit transaction
 * in explicit_, while OpenCursor and CloseCursor count the reads that hold a read-only
 * transaction. Migration steps create tables, grant them to the client role and install the
 * row-scope trigger that CheckScopeHeld later looks for before a scoped client write.
 */
#include "server/storage/postgres/PgDatabase_p.h"

#include "platform/core/AnsiString.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/TableDef.h"
#include "server/storage/Utf8Text.h"
#include "server/storage/postgres/PgConnection_p.h"
#include "server/storage/postgres/PgDdl_p.h"
#include "server/storage/postgres/PgGuard_p.h"
#include "server/storage/postgres/PgPool_p.h"
#include "server/storage/postgres/PgStatement_p.h"

#include <algorithm>

namespace server {
namespace {

// PostgreSQL names the tables as the database.table dialect does (schema.table).
constexpr int kSqlTypeDatabaseDotTable = 1;

// The trigger name GuardRowScope creates on each scoped table and CheckScopeHeld looks up in
// pg_trigger; the two must stay equal.
constexpr std::string_view kScopeTrigger = "qvr_row_scope";

// Case-insensitive membership by SameText, so "Parent" matches "parent".
bool Contains(const std::vector<std::string>& names, std::string_view name) {
    return std::ranges::any_of(names,
                               [name](const std::string& item) { return platform::SameText(item, name); });
}

}  // namespace

// Borrows no connection here; Connection() takes one from the pool on first use.
PgDatabase::PgDatabase(std::shared_ptr<PgPool> pool, std::string schema, const ClientBudget& budget,
                       PgClientPolicy policy, std::vector<std::string> clientTables)
    : pool_(std::move(pool)),
      schema_(std::move(schema)),
      budget_(budget),
      policy_(std::move(policy)),
      clientTables_(std::move(clientTables)) {}

// A connection still held when the database goes away goes back to the pool rather than being
// dropped.
PgDatabase::~PgDatabase() {
    if (connection_) pool_->Release(std::move(connection_));
}

PgConnection& PgDatabase::Connection() {
    // Idle means no explicit transaction and no open cursor, the same test ReleaseIfIdle uses.
    const bool idle = !explicit_ && openCursors_ == 0;
    // Inside a transaction or read, a broken connection is kept: a new one would hold none of the
    // transaction's work, and EndTransaction then sees it Broken and refuses the commit.
    if (connection_ && connection_->Broken() && idle) {
        // The server went away (restarted, say) between two transactions: carry on with a new one.
        pool_->Release(std::move(connection_));
    }
    if (!connection_) connection_ = pool_->Acquire(schema_);
    // Called on every borrow, held or fresh, so each statement runs in this database's schema.
    connection_->UseSchema(schema_);
    return *connection_;
}

void PgDatabase::OnConnection(const std::function<void(PgConnection&)>& work) {
    PgConnection& connection = Connection();
    // Taken before work runs: only when the server had seen nothing of this connection's
    // transaction is a retry sound.
    const bool untouched = connection.ServerIdle();
    // The transaction's writes not sent yet go to the new connection too.
    std::vector<PgConnection::DeferredWrite> unsent =
        untouched ? connection.DeferredWrites() : std::vector<PgConnection::DeferredWrite>{};
    try {
        work(connection);
    } catch (const EStorageError&) {
        // Rethrown unless all three hold: the server had been untouched, a connection is still
        // held, and it is broken; a failing statement on a live connection always propagates.
        if (!untouched || !connection_ || !connection_->Broken()) throw;
        // After the move connection_ is empty, so Connection() below borrows another.
        pool_->DiscardBroken(std::move(connection_));
        PgConnection& fresh = Connection();
        // The new connection holds no BEGIN yet; it is deferred again to go with the next
        // statement, as Begin did.
        if (explicit_) fresh.BeginWithNextStatement();
        // Queued again in their original order, ahead of the work's own statement.
        for (PgConnection::DeferredWrite& write : unsent) fresh.ExecutePreparedLater(std::move(write));
        // A second failure propagates, so work runs at most twice.
        work(fresh);
    }
}

void PgDatabase::ReleaseIfIdle() {
    if (connection_ && !explicit_ && openCursors_ == 0) pool_->Release(std::move(connection_));
}

// The statement is compiled now to learn its result columns; IdleRelease returns the connection
// afterwards unless a transaction or read keeps it.
std::unique_ptr<Statement> PgDatabase::Prepare(std::string_view sql) {
    const IdleRelease release(*this);
    std::string text = PostgresText(sql);
    // Compiled now, as the other engine does, so that a wrong statement fails where it is written.
    std::vector<std::string> columns;
    OnConnection([&](PgConnection& connection) {
        columns = connection.Prepare(PreparedKey(text), text, "compiling \"" + std::string(sql) + "\"");
    });
    return std::make_unique<PgStatement>(*this, sql, PgStatementKind::Server, AccessRule{},
                                         std::move(columns));
}

// Checks run cheapest first: no client role refuses at once, then the lexical check decides the
// kind, then a scoped write's tables must carry the trigger, and only then does the server compile
// it.
ClientStatement PgDatabase::PrepareClient(std::string_view sql, const AccessRule& rule) {
    if (policy_.role.empty()) throw ERequestRefused("client SQL does not run on the system database");
    const StatementKind kind = CheckPostgresClientSql(sql, rule);
    if (rule.access == ClientAccess::WriteRows) CheckScopeHeld(rule);
    const std::string text = PostgresText(sql);
    // Compiled (as exactly one statement: a prepared statement holds no more) without running it.
    std::vector<std::string> columns;
    const IdleRelease release(*this);
    try {
        OnConnection(
            [&](PgConnection& connection) { columns = connection.Check(text, "checking the statement"); });
    } catch (const EStorageError& failure) {
        // A compile failure becomes a refusal carrying the server's message, so the client sees
        // why its SQL was rejected.
        throw ERequestRefused(std::string("the statement does not compile: ") + failure.Message());
    }
    // Writes and reads run differently; the rule travels with the statement so the scope can be
    // applied when it runs.
    const PgStatementKind run =
        rule.access == ClientAccess::WriteRows ? PgStatementKind::ClientWrite : PgStatementKind::ClientRead;
    return {std::make_unique<PgStatement>(*this, sql, run, rule, std::move(columns)), kind};
}

void PgDatabase::Begin() {
    // Transactions do not nest, and a read's own read-only transaction would clash with this one.
    if (explicit_) throw EStorageError("a transaction is open already", 0);
    if (openCursors_ > 0) throw EStorageError("a read is still open on this connection", 0);
    // BEGIN is deferred to travel with the first statement in one round trip.
    Connection().BeginWithNextStatement();
    // Set before WriteWithNext, which refuses to run outside a transaction.
    explicit_ = true;
    // Read by the history triggers (PgKeepHistorySql); the settings end with the transaction, and
    // no client statement may set them (PgGuard).
    if (writer_)
        WriteWithNext(
            "SELECT set_config('qvr.writer_user', ?, true), set_config('qvr.writer_program', ?, true)",
            {WideTextOf(writer_->userId), WideTextOf(writer_->programId)});
}

void PgDatabase::EndTransaction(bool commit) {
    // Cleared and the number moved on first, so even a throwing commit leaves no transaction open
    // and marks older cursors stale.
    explicit_ = false;
    ++transactionNumber_;
    // Declared after those steps, so the connection goes back to the pool on every exit path,
    // including each throw below.
    const IdleRelease release(*this);
    // The transaction lives on the connection that began it. A broken one took it along (the
    // server rolls back what a lost connection left open); no other connection answers for it.
    if (!connection_ || connection_->Broken()) {
        // A lost rollback needs nothing more, because the server already discarded the work; a
        // lost commit must tell the caller nothing was kept.
        if (commit)
            throw EStorageError(
                "committing: the connection to PostgreSQL was lost before the commit; "
                "nothing of the transaction was kept",
                0);
        return;
    }
    // The explicit ROLLBACK resets the connection before the failure is reported, so the pool gets
    // it back outside a transaction.
    if (commit && connection_->TransactionFailed()) {
        // The server answers COMMIT of a failed transaction with a rollback, and no error.
        connection_->EndTransaction("ROLLBACK", "rolling back");
        throw EStorageError("committing: a statement of the transaction failed; nothing of it was kept", 0);
    }
    if (commit)
        connection_->EndTransaction("COMMIT", "committing");
    else
        connection_->EndTransaction("ROLLBACK", "rolling back");
}

void PgDatabase::Commit() {
    if (!explicit_) throw EStorageError("no transaction is open", 0);
    EndTransaction(true);
}

void PgDatabase::Rollback() {
    if (!explicit_) throw EStorageError("no transaction is open", 0);
    EndTransaction(false);
}

// The write is queued rather than run: it reaches the server with the next statement, keyed by
// schema and text so its prepared plan is reused.
void PgDatabase::WriteWithNext(std::string_view sql, const std::vector<platform::Variant>& parameters) {
    if (!explicit_) throw EStorageError("a statement that changes data runs inside a transaction", 0);
    const std::string text = PostgresText(sql);
    PgParameters values;
    // Each parameter is turned into its PostgreSQL text form in order, matching the placeholders
    // by position.
    for (const platform::Variant& parameter : parameters) values.push_back(PgParameterText(parameter));
    OnConnection([&](PgConnection& connection) {
        connection.ExecutePreparedLater({PreparedKey(text), text, values, "running \"" + text + "\""});
    });
}

bool PgDatabase::InTransaction() const {
    return explicit_;
}

void PgDatabase::OpenCursor() {
    // Only the first cursor outside an explicit transaction opens a read-only one, and not when
    // the connection already has a transaction; Connection() in the test borrows the connection.
    if (!explicit_ && openCursors_ == 0 && !Connection().InTransaction())
        OnConnection(
            [](PgConnection& connection) { connection.Execute("BEGIN READ ONLY", "opening a read"); });
    // Counted only after the BEGIN succeeded, so a failed open leaves the count as it was.
    ++openCursors_;
}

void PgDatabase::CloseCursor() {
    // Extra closes at zero are ignored; the last close ends the read only when it owns a
    // transaction on a held connection.
    if (openCursors_ > 0 && --openCursors_ == 0 && !explicit_ && connection_ &&
        connection_->InTransaction()) {
        // Moved on so the cursors of the read just ended know they are gone.
        ++transactionNumber_;
        // Declared before the COMMIT so the release comes after it.
        const IdleRelease release(*this);
        connection_->Execute("COMMIT", "ending a read");
    }
}

bool PgDatabase::HasTable(std::string_view table) {
    const IdleRelease release(*this);
    bool found = false;
    OnConnection([&](PgConnection& connection) {
        const PgResult result = connection.Execute(
            "SELECT 1 FROM pg_tables WHERE schemaname = current_schema() AND tablename = $1",
            {platform::AnsiLowerCase(table)}, "looking for a table");
        found = PQntuples(result.get()) > 0;
    });
    return found;
}

void PgDatabase::CheckScopeHeld(const AccessRule& rule) {
    // With no row scope there is nothing to hold, and no connection is borrowed.
    if (rule.rowScope.empty()) return;
    const IdleRelease release(*this);
    // Every scope column must be one the policy knows: a scope on Parent passes with scopeColumns
    // {Parent, CompanyID}, one on Owner is refused.
    for (const RowCondition& condition : rule.rowScope)
        if (!Contains(policy_.scopeColumns, condition.column))
            throw ERequestRefused("the row scope on " + condition.column + " cannot be held here");
    // Each table the rule names must carry the trigger; a table created without all scope columns
    // has none and is refused.
    for (const std::string& table : rule.tables) {
        const PgResult guarded = Connection().Execute(
            "SELECT 1 FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
            "WHERE c.relnamespace = current_schema()::regnamespace AND c.relname = $1 AND t.tgname = $2",
            {platform::AnsiLowerCase(table), std::string(kScopeTrigger)},
            "looking for the row scope of " + table);
        if (PQntuples(guarded.get()) == 0)
            throw ERequestRefused("the row scope cannot be held on table " + table);
    }
}

void PgDatabase::GuardRowScope(const TableDef& table) {
    // Only a table holding every scope column gets the trigger: with {Parent, CompanyID}, a table
    // lacking CompanyID is skipped, and an empty list scopes nothing.
    const bool holdsScope = !policy_.scopeColumns.empty() &&
                            std::ranges::all_of(policy_.scopeColumns, [&](const std::string& column) {
                                return std::ranges::any_of(table.columns, [&](const ColumnDef& def) {
                                    return platform::SameText(def.name, column);
                                });
                            });
    if (!holdsScope) return;
    // One function per schema, told the scope's columns by the trigger's arguments; a write that
    // touches a row outside the scope, before or after the change, fails whole, as on SQLite.
    connection_->Execute(
        "CREATE OR REPLACE FUNCTION qvr_row_scope() RETURNS trigger LANGUAGE plpgsql AS $f$ "
        "DECLARE c text; BEGIN "
        "IF current_setting('qvr.scope_active', true) IS DISTINCT FROM 'on' THEN RETURN COALESCE(NEW, OLD); "
        "END IF; "
        "FOREACH c IN ARRAY TG_ARGV LOOP "
        "IF (TG_OP <> 'INSERT' AND (to_jsonb(OLD) ->> c) IS DISTINCT FROM current_setting('qvr.scope_' || c, "
        "true)) OR (TG_OP <> 'DELETE' AND (to_jsonb(NEW) ->> c) IS DISTINCT FROM "
        "current_setting('qvr.scope_' || c, true)) THEN "
        "RAISE EXCEPTION 'a row outside the scope (%)', c; END IF; "
        "END LOOP; RETURN COALESCE(NEW, OLD); END $f$",
        "making the row scope's check");
    // Builds the trigger's quoted, lower-cased column list: {Parent, CompanyID} gives 'parent',
    // 'companyid', the keys to_jsonb uses for the row.
    std::string arguments;
    for (const std::string& column : policy_.scopeColumns)
        arguments += (arguments.empty() ? "'" : ", '") + platform::AnsiLowerCase(column) + "'";
    connection_->Execute("CREATE TRIGGER " + std::string(kScopeTrigger) +
                             " BEFORE INSERT OR UPDATE OR DELETE ON " + table.name +
                             " FOR EACH ROW EXECUTE FUNCTION qvr_row_scope(" + arguments + ")",
                         "scoping " + table.name);
}

void PgDatabase::CreateTable(const TableDef& table) {
    if (!explicit_) throw EStorageError("tables are created inside the transaction of a migration step", 0);
    PgConnection& connection = Connection();
    connection.Execute(PgCreateTableSql(table), "creating the table " + table.name);
    for (const std::string& sql : PgCreateIndexSql(table)) connection.Execute(sql, "creating an index");
    // Grants and the scope trigger go only to tables clients may use, and only in a company
    // database with a client role.
    if (policy_.role.empty() || !Contains(clientTables_, table.name)) return;
    // Which of them a statement reads or writes its rule decides, checked before it runs.
    connection.Execute("GRANT SELECT, INSERT, UPDATE, DELETE ON " + table.name + " TO " + policy_.role,
                       "granting the client role " + table.name);
    GuardRowScope(table);
}

void PgDatabase::KeepRowCount(const TableDef& table) {
    if (!explicit_)
        throw EStorageError("row counts are kept from inside the transaction of a migration step", 0);
    PgConnection& connection = Connection();
    // The generated statements run in order on the one connection of the migration's transaction.
    for (const std::string& sql : PgKeepRowCountSql(table, schema_))
        connection.Execute(sql, "keeping the row count of " + table.name);
}

void PgDatabase::WatchAccess(const TableDef& table) {
    if (!explicit_)
        throw EStorageError("access changes are watched from inside the transaction of a migration step", 0);
    PgConnection& connection = Connection();
    // Same order and connection as for row counts: the function before the trigger that calls it.
    for (const std::string& sql : PgWatchAccessSql(table, schema_))
        connection.Execute(sql, "watching the changes of " + table.name);
}

void PgDatabase::KeepHistory(const TableDef& table, const std::vector<std::string>& unrecorded) {
    if (!explicit_) throw EStorageError("history is kept from inside the transaction of a migration step", 0);
    PgConnection& connection = Connection();
    // Run in order on the migration's connection, so the history trigger commits or rolls back
    // with the step.
    for (const std::string& sql : PgKeepHistorySql(table, unrecorded, schema_))
        connection.Execute(sql, "keeping the history of " + table.name);
}

void PgDatabase::WithdrawFromClients(const TableDef& table) {
    if (!explicit_) throw EStorageError("grants change inside the transaction of a migration step", 0);
    // The system database has no client role, so nothing was granted and nothing is revoked.
    if (policy_.role.empty()) return;
    Connection().Execute("REVOKE ALL ON " + table.name + " FROM " + policy_.role,
                         "withdrawing " + table.name + " from the client role");
}

int PgDatabase::SqlType() const {
    return kSqlTypeDatabaseDotTable;
}

}  // namespace server
