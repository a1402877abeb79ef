#include "server/storage/sqlite/SqliteStatement_p.h"

#include "server/storage/StorageErrors.h"
#include "server/storage/Utf8Text.h"
#include "server/storage/sqlite/SqliteClientLimits_p.h"
#include "server/storage/sqlite/SqliteError_p.h"
#include "server/storage/sqlite/SqliteStatementShelf_p.h"

#include <climits>
#include <string>

namespace server {
namespace {

using platform::Variant;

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

Variant IntegerValue(sqlite3_int64 value) {
    if (value >= INT_MIN && value <= INT_MAX) return Variant(static_cast<int32_t>(value));
    return Variant(static_cast<int64_t>(value));
}

}  // namespace

SqliteStatement::SqliteStatement(sqlite3* db, sqlite3_stmt* statement,
                                 std::unique_ptr<SqliteClientLimits> limits)
    : db_(db),
      statement_(statement),
      readOnly_(sqlite3_stmt_readonly(statement) != 0),
      limits_(std::move(limits)) {}

SqliteStatement::SqliteStatement(sqlite3* db, sqlite3_stmt* statement,
                                 std::weak_ptr<SqliteStatementShelf> shelf, std::string sql,
                                 int schemaVersion)
    : SqliteStatement(db, statement) {
    shelf_ = std::move(shelf);
    sql_ = std::move(sql);
    schemaVersion_ = schemaVersion;
}

SqliteStatement::~SqliteStatement() {
    if (const std::shared_ptr<SqliteStatementShelf> shelf = shelf_.lock())
        shelf->Put(std::move(sql_), statement_, schemaVersion_);
    else
        sqlite3_finalize(statement_);
}

void SqliteStatement::Bind(int position, const Variant& value) {
    CheckSqlite(db_, BindValue(statement_, position, value), "binding parameter " + std::to_string(position));
}

bool SqliteStatement::Step() {
    // Every write runs inside a transaction the server opened, so a request that fails halfway
    // never leaves half of its rows behind.
    if (!readOnly_ && sqlite3_get_autocommit(db_))
        throw EStorageError("a statement that changes data must run inside a transaction", SQLITE_MISUSE);
    const int code = limits_ ? limits_->Step(statement_) : sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    // The step's error is also kept by the statement until it is reset.
    RaiseSqliteError(db_, code, "running the statement");
}

void SqliteStatement::Reset() {
    sqlite3_reset(statement_);
    if (limits_) limits_->Reset();
}

int SqliteStatement::ColumnCount() const {
    return sqlite3_column_count(statement_);
}

std::string SqliteStatement::ColumnName(int column) const {
    const char* name = sqlite3_column_name(statement_, column);
    return name ? name : "";
}

Variant SqliteStatement::Column(int column) const {
    switch (sqlite3_column_type(statement_, column)) {
        case SQLITE_NULL:
            return Variant::Null();
        case SQLITE_INTEGER:
            return IntegerValue(sqlite3_column_int64(statement_, column));
        case SQLITE_FLOAT:
            return Variant(sqlite3_column_double(statement_, column));
        default: {
            // Texts, and bytes a client's SQL stored as a literal, which are read as text too.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
            const auto size = static_cast<size_t>(sqlite3_column_bytes(statement_, column));
            return WideTextOf(std::string_view(text ? text : "", size));
        }
    }
}

}  // namespace server
