#include "server/storage/sqlite/SqliteDatabase_p.h"

#include "server/storage/Query.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/TableDef.h"
#include "server/storage/sqlite/SqliteAuthorizer_p.h"
#include "server/storage/sqlite/SqliteClientLimits_p.h"
#include "server/storage/sqlite/SqliteDdl_p.h"
#include "server/storage/sqlite/SqliteError_p.h"
#include "server/storage/sqlite/SqliteStatementShelf_p.h"
#include "server/storage/sqlite/SqliteStatement_p.h"

namespace server {
namespace {

// How long a writer waits for another connection's write transaction before giving up.
constexpr int kBusyTimeoutMs = 10000;
// The server's own statements kept compiled per connection: the applier's inserts, updates and
// lookups per table, parameters and checks.
constexpr size_t kKeptStatements = 32;
// Client statements kept compiled per connection: a job's re-reads of its table and count, its
// user-defined fields' definitions, the lookups of its fields.
constexpr size_t kKeptClientStatements = 16;
// SQLite names the tables as the database.table dialect does.
constexpr int kSqlTypeDatabaseDotTable = 1;
// Pages the write-ahead log grows by between two checkpoints (SQLite's own default).
constexpr int kCheckpointPages = 1000;

}  // namespace

SqliteDatabase::SqliteDatabase(const std::string& fileName, SqliteOpen mode, const ClientBudget& budget)
    : budget_(budget) {
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (mode == SqliteOpen::Create ? SQLITE_OPEN_CREATE : 0);
    const int code = sqlite3_open_v2(fileName.c_str(), &db_, flags, nullptr);
    if (code != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        sqlite3_close(db_);
        throw EStorageError("opening " + fileName + ": " + message, code);
    }
    try {
        sqlite3_extended_result_codes(db_, 1);
        seat_ = std::make_unique<SqliteAuthorizerSeat>(db_);
        CheckSqlite(db_, sqlite3_busy_timeout(db_, kBusyTimeoutMs), "setting the busy timeout");
        // Client SQL runs on these connections: no writes to the schema itself, no trust in
        // functions that a schema might name.
        CheckSqlite(db_, sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr),
                    "entering defensive mode");
        CheckSqlite(db_, sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr),
                    "distrusting the schema");
        // A misspelt name in double quotes is an error, not a text that happens to compare unequal.
        CheckSqlite(db_, sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr),
                    "reading double quotes as names");
        CheckSqlite(db_, sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr),
                    "reading double quotes as names in the schema");
        Execute("PRAGMA foreign_keys = ON", "switching foreign keys on");
        // A row that INSERT OR REPLACE removes fires the delete triggers, as a kept row count needs.
        Execute("PRAGMA recursive_triggers = ON", "switching recursive triggers on");
        Execute("PRAGMA journal_mode = WAL", "switching to the write-ahead log");
        Execute("PRAGMA synchronous = NORMAL", "setting the synchronous mode");
        sqlite3_wal_hook(db_, &SqliteDatabase::CheckpointWhenGrown, this);
        shelf_ = std::make_shared<SqliteStatementShelf>(db_, kKeptStatements);
        clientShelf_ = std::make_shared<SqliteStatementShelf>(db_, kKeptClientStatements);
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

SqliteDatabase::~SqliteDatabase() {
    clientShelf_.reset();
    shelf_.reset();
    sqlite3_close(db_);
}

std::unique_ptr<Statement> SqliteDatabase::Prepare(std::string_view sql) {
    SqliteShelfTicket ticket{shelf_, std::string(sql), shelf_->SchemaVersion()};
    SqliteShelfItem item = shelf_->Take(sql, nullptr, ticket.schemaVersion);
    if (!item.statement) {
        CheckSqlite(db_,
                    sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                       SQLITE_PREPARE_PERSISTENT, &item.statement, nullptr),
                    "compiling \"" + std::string(sql) + "\"");
        if (!item.statement) throw EStorageError("the SQL text holds no statement", SQLITE_MISUSE);
    }
    return std::make_unique<SqliteStatement>(db_, std::move(item), std::move(ticket));
}

ClientStatement SqliteDatabase::PrepareClient(std::string_view sql, const AccessRule& rule) {
    SqliteShelfTicket ticket{clientShelf_, std::string(sql), shelf_->SchemaVersion()};
    SqliteShelfItem item = clientShelf_->Take(sql, &rule, ticket.schemaVersion);
    if (!item.statement) item = CompileClient(sql, rule);
    const StatementKind kind = item.client->kind;
    return {std::make_unique<SqliteStatement>(db_, std::move(item), std::move(ticket), *seat_, budget_),
            kind};
}

SqliteShelfItem SqliteDatabase::CompileClient(std::string_view sql, const AccessRule& rule) {
    auto client = std::make_unique<SqliteClientShape>();
    client->rule = rule;
    client->scope = ResolveRowScope(db_, rule);
    const ScopedCompileWatch watch(db_, !client->scope.empty());
    const SqliteAuthorizer authorizer(*seat_, client->rule);
    sqlite3_stmt* compiled = nullptr;
    const char* tail = nullptr;
    const int code = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &compiled, &tail);
    if (code != SQLITE_OK) {
        if (!authorizer.Refusal().empty()) throw ERequestRefused(authorizer.Refusal());
        throw ERequestRefused(std::string("the statement does not compile: ") + sqlite3_errmsg(db_));
    }
    if (!compiled) throw ERequestRefused("the text holds no statement");
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(compiled, &sqlite3_finalize);
    if (HasFurtherStatement(tail, sql.data() + sql.size()))
        throw ERequestRefused("only one statement is allowed");
    if (rule.access != ClientAccess::WriteRows && !sqlite3_stmt_readonly(compiled))
        throw ERequestRefused("the statement would change data; only reading is allowed here");
    client->kind = authorizer.Kind();
    return {statement.release(), std::move(client)};
}

// What follows the first statement may only be blanks, comments and empty statements. SQLite's own
// tokenizer decides, by compiling the rest: anything that compiles to a statement, or fails to
// compile, is a second statement.
bool SqliteDatabase::HasFurtherStatement(const char* tail, const char* end) {
    while (tail && tail < end) {
        sqlite3_stmt* next = nullptr;
        const char* after = nullptr;
        const int code = sqlite3_prepare_v3(db_, tail, static_cast<int>(end - tail), 0, &next, &after);
        sqlite3_finalize(next);
        if (code != SQLITE_OK || next) return true;
        if (after == tail) break;
        tail = after;
    }
    return false;
}

void SqliteDatabase::Begin() {
    // IMMEDIATE takes the write lock at once, so a second writer waits here (busy timeout) instead
    // of failing later when its read lock cannot be upgraded.
    Execute("BEGIN IMMEDIATE", "opening a transaction");
}

void SqliteDatabase::Commit() {
    Execute("COMMIT", "committing");
}

void SqliteDatabase::Rollback() {
    Execute("ROLLBACK", "rolling back");
}

bool SqliteDatabase::InTransaction() const {
    return sqlite3_get_autocommit(db_) == 0;
}

int64_t SqliteDatabase::ChangedRows() const {
    return sqlite3_changes64(db_);
}

bool SqliteDatabase::HasTable(std::string_view table) {
    return QueryValue(*this, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ? COLLATE NOCASE",
                      {std::string(table)})
        .has_value();
}

void SqliteDatabase::CreateTable(const TableDef& table) {
    if (!InTransaction())
        throw EStorageError("tables are created inside the transaction of a migration step", SQLITE_MISUSE);
    Execute(CreateTableSql(table), "creating a table");
    for (const std::string& sql : CreateIndexSql(table)) Execute(sql, "creating an index");
}

void SqliteDatabase::KeepRowCount(const TableDef& table) {
    if (!InTransaction())
        throw EStorageError("row counts are kept from inside the transaction of a migration step",
                            SQLITE_MISUSE);
    for (const std::string& sql : KeepRowCountSql(table))
        Execute(sql, "keeping the row count of " + table.name);
}

void SqliteDatabase::WatchAccess(const TableDef& table) {
    if (!InTransaction())
        throw EStorageError("access changes are watched from inside the transaction of a migration step",
                            SQLITE_MISUSE);
    for (const std::string& sql : WatchAccessSql(table))
        Execute(sql, "watching the changes of " + table.name);
}

void SqliteDatabase::KeepHistory(const TableDef& table, const std::vector<std::string>& unrecorded) {
    if (!InTransaction())
        throw EStorageError("history is kept from inside the transaction of a migration step", SQLITE_MISUSE);
    for (const std::string& sql : KeepHistorySql(table, unrecorded))
        Execute(sql, "keeping the history of " + table.name);
}

void SqliteDatabase::SetWriter(std::optional<HistoryWriter> writer) {
    if (!HasTable(HistoryTable().name)) return;
    for (const std::string& sql : HistoryWriterSql(writer)) Execute(sql, "naming the writer of the history");
}

// SQLite's own rule checkpoints after every commit once the log holds 1,000 pages. While a reader
// keeps an older snapshot (a list a window has not read to its end) the log cannot start over, so
// that would sort the whole growing log again at every save. The log's growth since the last
// checkpoint this connection made decides instead: the same while nobody holds the log, and one
// checkpoint per 1,000 pages written while somebody does.
int SqliteDatabase::CheckpointWhenGrown(void* self, sqlite3* db, const char* schema, int pages) {
    auto& database = *static_cast<SqliteDatabase*>(self);
    if (pages < database.checkpointedAt_) database.checkpointedAt_ = 0;  // the log started over
    if (pages - database.checkpointedAt_ >= kCheckpointPages) {
        // A checkpoint that cannot finish now is tried again after the next 1,000 pages.
        sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        database.checkpointedAt_ = pages;
    }
    return SQLITE_OK;
}

int SqliteDatabase::SqlType() const {
    return kSqlTypeDatabaseDotTable;
}

void SqliteDatabase::Execute(const std::string& sql, std::string_view doing) {
    CheckSqlite(db_, sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), doing);
}

}  // namespace server
