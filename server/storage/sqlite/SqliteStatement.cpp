/*
 * Wraps one compiled SQLite statement for its connection: values are bound, rows are stepped and
 * read back as platform Variants, and on destruction the statement returns to the shelf it came
 * from, or is finalized when that shelf is gone. A client's statement also carries the authorizer
 * seat and limits built from the budget and its shape's scope, and each of its steps runs through
 * those limits with a judge for the shape's rule. A statement that writes refuses to step outside
 * a transaction.
 */
#include "server/storage/sqlite/SqliteStatement_p.h"

#include "server/storage/StorageErrors.h"
#include "server/storage/Utf8Text.h"
#include "server/storage/sqlite/SqliteAuthorizer_p.h"
#include "server/storage/sqlite/SqliteClientLimits_p.h"
#include "server/storage/sqlite/SqliteError_p.h"
#include "server/storage/sqlite/SqliteStatementShelf_p.h"

#include <climits>
#include <string>
#include <utility>

namespace server {
namespace {

using platform::Variant;

// Binds by Variant type: empty and null become NULL, a boolean 1 or 0, the floating, currency and
// date kinds a double, strings UTF-8 text that SQLite copies (SQLITE_TRANSIENT, since the local
// text is gone on return), other ordinal kinds a 64-bit integer; any other type throws with
// SQLITE_MISMATCH. The engine's code is returned for the caller to check.
int BindValue(sqlite3_stmt* statement, int position, const Variant& value) {
    switch (value.Type()) {
        case platform::varEmpty:
        case platform::varNull:
            return sqlite3_bind_null(statement, position);
        case platform::varBoolean:
            return sqlite3_bind_int(statement, position, value.AsBoolean() ? 1 : 0);
        case platform::varSingle:
        case platform::varDouble:
        case platform::varCurrency:
        case platform::varDate:
            return sqlite3_bind_double(statement, position, value.AsFloat());
        case platform::varString:
        case platform::varOleStr: {
            const std::string text = Utf8Of(value);
            return sqlite3_bind_text64(statement, position, text.data(), text.size(), SQLITE_TRANSIENT,
                                       SQLITE_UTF8);
        }
        default:
            if (value.IsOrdinal()) return sqlite3_bind_int64(statement, position, value.AsInt64());
            throw EStorageError("a " + platform::VarTypeAsText(value.Type()) + " value cannot be stored",
                                SQLITE_MISMATCH);
    }
}

// Narrows to a 32-bit Variant when the value fits: 70000 stays int32, while 3000000000 becomes
// int64.
Variant IntegerValue(sqlite3_int64 value) {
    if (value >= INT_MIN && value <= INT_MAX) return Variant(static_cast<int32_t>(value));
    return Variant(static_cast<int64_t>(value));
}

}  // namespace

// Whether the statement writes is read once here; Step uses it to demand an open transaction.
SqliteStatement::SqliteStatement(sqlite3* db, SqliteShelfItem item, SqliteShelfTicket ticket)
    : db_(db),
      item_(std::move(item)),
      ticket_(std::move(ticket)),
      readOnly_(sqlite3_stmt_readonly(item_.statement) != 0) {}

SqliteStatement::SqliteStatement(sqlite3* db, SqliteShelfItem item, SqliteShelfTicket ticket,
                                 SqliteAuthorizerSeat& seat, const ClientBudget& budget)
    : SqliteStatement(db, std::move(item), std::move(ticket)) {
    seat_ = &seat;
    limits_ = std::make_unique<SqliteClientLimits>(db_, budget, item_.client->scope);
}

SqliteStatement::~SqliteStatement() {
    limits_.reset();  // it refers to the shape's scope, which goes with the statement
    // The ticket holds the shelf weakly: once the shelf is destroyed the lock fails and the
    // statement is finalized here.
    if (const std::shared_ptr<SqliteStatementShelf> shelf = ticket_.shelf.lock())
        shelf->Put(std::move(ticket_.sql), std::move(item_), ticket_.schemaVersion);
    else
        sqlite3_finalize(item_.statement);
}

void SqliteStatement::Bind(int position, const Variant& value) {
    CheckSqlite(db_, BindValue(item_.statement, position, value),
                "binding parameter " + std::to_string(position));
}

bool SqliteStatement::Step() {
    // Every write runs inside a transaction the server opened, so a request that fails halfway
    // never leaves half of its rows behind.
    if (!readOnly_ && sqlite3_get_autocommit(db_))
        throw EStorageError("a statement that changes data must run inside a transaction", SQLITE_MISUSE);
    // Client statements step through their limits; the server's own step directly.
    const int code = limits_ ? ClientStep() : sqlite3_step(item_.statement);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    // The step's error is also kept by the statement until it is reset.
    RaiseSqliteError(db_, code, "running the statement");
}

int SqliteStatement::ClientStep() {
    // The judge spans exactly this step; when the step fails and the judge recorded a refusal,
    // that refusal is thrown as ERequestRefused in place of the engine's error.
    const SqliteAuthorizer judge(*seat_, item_.client->rule);
    const int code = limits_->Step(item_.statement);
    if (code != SQLITE_ROW && code != SQLITE_DONE && !judge.Refusal().empty())
        throw ERequestRefused(judge.Refusal());
    return code;
}

void SqliteStatement::Reset() {
    // Its code is ignored: an error of the last step was already raised by Step.
    sqlite3_reset(item_.statement);
    if (limits_) limits_->Reset();
}

// Zero for the server's own statements, which have no limits.
int64_t SqliteStatement::BudgetUsed() const {
    return limits_ ? limits_->Used() : 0;
}

int SqliteStatement::ColumnCount() const {
    return sqlite3_column_count(item_.statement);
}

std::string SqliteStatement::ColumnName(int column) const {
    const char* name = sqlite3_column_name(item_.statement, column);
    // A null name reads as an empty text.
    return name ? name : "";
}

Variant SqliteStatement::Column(int column) const {
    switch (sqlite3_column_type(item_.statement, column)) {
        case SQLITE_NULL:
            return Variant::Null();
        case SQLITE_INTEGER:
            return IntegerValue(sqlite3_column_int64(item_.statement, column));
        case SQLITE_FLOAT:
            return Variant(sqlite3_column_double(item_.statement, column));
        default: {
            // Texts, and bytes a client's SQL stored as a literal, which are read as text too.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(item_.statement, column));
            // The byte count is read after the text so that it measures the text just converted.
            const auto size = static_cast<size_t>(sqlite3_column_bytes(item_.statement, column));
            return WideTextOf(std::string_view(text ? text : "", size));
        }
    }
}

}  // namespace server
