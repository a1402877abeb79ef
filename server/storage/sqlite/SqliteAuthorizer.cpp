#include "server/storage/sqlite/SqliteAuthorizer_p.h"

#include "platform/core/AnsiString.h"
#include "server/storage/History.h"
#include "server/storage/RowCounts.h"
#include "server/storage/sqlite/SqliteDdl_p.h"

#include <algorithm>
#include <string_view>

namespace server {
namespace {

// Functions of the core library that only compute a value from their arguments. Everything else
// (randomblob, zeroblob, load_extension, the sqlite_ introspection functions ...) is refused, and so
// are printf and format: a width of a billion spins inside one step, past the client budget, and ends
// in an empty text rather than an error.
constexpr std::string_view kHarmlessFunctions[] = {
    "abs",       "avg",   "char",         "coalesce", "concat", "concat_ws", "count",    "date",
    "datetime",  "glob",  "group_concat", "hex",      "ifnull", "iif",       "instr",    "julianday",
    "length",    "like",  "likelihood",   "likely",   "lower",  "ltrim",     "max",      "min",
    "nullif",    "quote", "replace",      "round",    "rtrim",  "sign",      "strftime", "substr",
    "substring", "sum",   "time",         "total",    "trim",   "typeof",    "unicode",  "upper",
};

// The tables the schema's own triggers keep: row counts and record history.
bool IsKeptByTriggers(const char* table) {
    return std::ranges::any_of(
        std::initializer_list<const TableDef*>{&RowCountsTable(), &HistoryTable()},
        [table](const TableDef* kept) { return platform::SameText(kept->name, table); });
}

bool IsHarmlessFunction(const char* name) {
    return name && std::ranges::any_of(kHarmlessFunctions, [name](std::string_view harmless) {
               return platform::SameText(harmless, name);
           });
}

std::string Text(const char* text) {
    return text ? std::string(text) : std::string();
}

}  // namespace

SqliteAuthorizerSeat::SqliteAuthorizerSeat(sqlite3* db) {
    sqlite3_set_authorizer(db, &SqliteAuthorizerSeat::Callback, this);
}

int SqliteAuthorizerSeat::Callback(void* self, int action, const char* first, const char* second,
                                   const char* database, const char* trigger) {
    SqliteAuthorizer* judge = static_cast<SqliteAuthorizerSeat*>(self)->judge_;
    return judge ? judge->Decide(action, first, second, database, trigger) : SQLITE_OK;
}

SqliteAuthorizer::SqliteAuthorizer(SqliteAuthorizerSeat& seat, const AccessRule& rule)
    : seat_(seat), previous_(seat.judge_), rule_(rule) {
    seat_.judge_ = this;
}

SqliteAuthorizer::~SqliteAuthorizer() {
    seat_.judge_ = previous_;
}

StatementKind SqliteAuthorizer::Kind() const {
    if (write_) return *write_;
    return selects_ ? StatementKind::Select : StatementKind::Other;
}

int SqliteAuthorizer::Decide(int action, const char* first, const char* second, const char* database,
                             const char* triggerOrView) {
    // The schema's triggers keep the row counts and the record history, which no client may name:
    // that is the schema's doing, and the statement is judged by what it does itself. Anything else
    // a trigger or a view (SQLite names either here) touches is judged like the client's own access.
    const bool rowAccess = action == SQLITE_READ || action == SQLITE_INSERT || action == SQLITE_UPDATE ||
                           action == SQLITE_DELETE;
    if (triggerOrView && rowAccess && first && IsKeptByTriggers(first)) return SQLITE_OK;
    switch (action) {
        case SQLITE_SELECT:
            selects_ = true;
            return SQLITE_OK;
        case SQLITE_READ:
            // A query that reads no column of a table (a plain count) is reported without a column
            // and without a database; reading none of an allowed table's columns is fine.
            if (second && *second == '\0' && !database)
                return MayTouchTable(first) ? SQLITE_OK
                                            : Refuse("reading table " + Text(first) + " is not allowed here");
            return MayTouch(first, database)
                       ? SQLITE_OK
                       : Refuse("reading table " + Text(first) + " is not allowed here");
        case SQLITE_FUNCTION:
            // The history's triggers build an entry with printf and a format of their own.
            if (triggerOrView && second && IsHistoryTrigger(triggerOrView) &&
                platform::SameText(second, "printf"))
                return SQLITE_OK;
            return IsHarmlessFunction(second) ? SQLITE_OK
                                              : Refuse("the function " + Text(second) + " is not allowed");
        case SQLITE_RECURSIVE:
            // A condition only filters its table's rows; a recursive query has no place in it.
            return rule_.access == ClientAccess::ReadOneTable
                       ? Refuse("a recursive query is not allowed here")
                       : SQLITE_OK;
        case SQLITE_INSERT:
            return Write(StatementKind::Insert, first, database);
        case SQLITE_UPDATE:
            return Write(StatementKind::Update, first, database);
        case SQLITE_DELETE:
            return Write(StatementKind::Delete, first, database);
        case SQLITE_PRAGMA:
            return Refuse("PRAGMA is not allowed");
        case SQLITE_ATTACH:
        case SQLITE_DETACH:
            return Refuse("ATTACH and DETACH are not allowed");
        case SQLITE_TRANSACTION:
        case SQLITE_SAVEPOINT:
            return Refuse("transaction control is not allowed; the server runs the transaction");
        default:
            return Refuse("changing the schema is not allowed");
    }
}

int SqliteAuthorizer::Write(StatementKind kind, const char* table, const char* database) {
    // DDL shows itself first as a write of the schema table.
    if (table && platform::StartsText("sqlite_", table)) return Refuse("changing the schema is not allowed");
    if (rule_.access != ClientAccess::WriteRows) return Refuse("changing data is not allowed here");
    if (!MayTouch(table, database)) return Refuse("changing table " + Text(table) + " is not allowed");
    if (!write_) write_ = kind;
    return SQLITE_OK;
}

bool SqliteAuthorizer::MayTouch(const char* table, const char* database) const {
    return database && std::string_view(database) == "main" && MayTouchTable(table);
}

bool SqliteAuthorizer::MayTouchTable(const char* table) const {
    if (!table) return false;
    return std::ranges::any_of(
        rule_.tables, [table](const std::string& allowed) { return platform::SameText(allowed, table); });
}

int SqliteAuthorizer::Refuse(std::string reason) {
    if (refusal_.empty()) refusal_ = std::move(reason);
    return SQLITE_DENY;
}

}  // namespace server
