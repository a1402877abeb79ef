/*
 * Runs each step of a client-shaped statement under a budget of engine instructions and value
 * length and, for writes, a row scope. Step installs the length limit, a progress handler and,
 * when a scope exists, a pre-update hook, calls sqlite3_step, removes them again and turns what
 * the callbacks recorded into ERequestRefused. The callbacks share used_, exhausted_ and outside_
 * through the pointer they are given, and Reset clears those between runs. ResolveRowScope
 * supplies the column positions the hook reads, and ScopedCompileWatch keeps an empty hook during
 * compilation.
 */
#include "server/storage/sqlite/SqliteClientLimits_p.h"

#include "platform/core/AnsiString.h"
#include "server/storage/SqlQuoting.h"
#include "server/storage/StorageErrors.h"

#include <algorithm>

namespace server {
namespace {

// The engine calls back after this many virtual-machine instructions; the budget is counted in them.
constexpr int kInstructionsPerCall = 1000;

std::string ValueText(sqlite3_value* value) {
    // NULL, numbers and blobs all give an empty text, which is why Holds checks the type itself
    // instead of comparing this result.
    if (!value || sqlite3_value_type(value) != SQLITE_TEXT) return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return std::string(text ? text : "", static_cast<size_t>(sqlite3_value_bytes(value)));
}

// Whether the value is exactly the text `expected` (NULL and numbers never are).
bool Holds(sqlite3_value* value, const std::string& expected) {
    return value && sqlite3_value_type(value) == SQLITE_TEXT && ValueText(value) == expected;
}

}  // namespace

SqliteClientLimits::SqliteClientLimits(sqlite3* db, const ClientBudget& budget,
                                       const std::vector<ScopeColumn>& scope)
    : db_(db), budget_(budget), scope_(scope) {}

int SqliteClientLimits::Step(sqlite3_stmt* statement) {
    // sqlite3_limit answers the previous value, which is restored below so the server's own
    // statements keep the connection's usual length limit.
    const int previousLength = sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, budget_.maxValueBytes);
    sqlite3_progress_handler(db_, kInstructionsPerCall, &SqliteClientLimits::OnProgress, this);
    if (!scope_.empty()) sqlite3_preupdate_hook(db_, &SqliteClientLimits::OnPreupdate, this);
    const int code = sqlite3_step(statement);
    if (!scope_.empty()) sqlite3_preupdate_hook(db_, nullptr, nullptr);
    sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, previousLength);

    // What the statement changed so far is undone with the request's transaction.
    if (!outside_.empty())
        throw ERequestRefused("the statement was stopped: it would change a row whose " + outside_ +
                              "; it may only change the rows of the program and company that ask");
    // A scope breach also makes OnProgress interrupt, but with exhausted_ false; the breach has
    // already been reported above, so exhausted_ is what marks a spent budget.
    if (code == SQLITE_INTERRUPT && exhausted_)
        throw ERequestRefused("the statement was stopped: it needed more than the " +
                              std::to_string(budget_.steps) +
                              " steps the server allows one statement; narrow the condition");
    if (code == SQLITE_TOOBIG)
        throw ERequestRefused("the statement was stopped: a value grew longer than the " +
                              std::to_string(budget_.maxValueBytes) + " bytes the server allows");
    return code;
}

void SqliteClientLimits::Reset() {
    used_ = 0;
    exhausted_ = false;
    outside_.clear();
}

int SqliteClientLimits::OnProgress(void* self) {
    auto& limits = *static_cast<SqliteClientLimits*>(self);
    // After a breach, every further callback interrupts, so the statement stops within one stride
    // instead of running on.
    if (!limits.outside_.empty()) return 1;
    limits.used_ += kInstructionsPerCall;
    // With steps 5000, the fifth callback leaves used_ at 5000 and the statement goes on; the
    // sixth makes it 6000 and interrupts it.
    if (limits.used_ <= limits.budget_.steps) return 0;
    limits.exhausted_ = true;
    return 1;
}

void SqliteClientLimits::OnPreupdate(void* self, sqlite3*, int operation, const char*, const char* table,
                                     sqlite3_int64, sqlite3_int64) {
    auto& limits = *static_cast<SqliteClientLimits*>(self);
    // Only the first breach is kept, so the message names the first condition that failed.
    if (!limits.outside_.empty()) return;
    if (const RowCondition* missed = limits.ConditionMissed(operation, table))
        limits.outside_ = missed->column + " is not " + QuoteLiteral(missed->value);
}

const RowCondition* SqliteClientLimits::ConditionMissed(int operation, const char* table) const {
    for (const ScopeColumn& scope : scope_) {
        if (!platform::SameText(scope.table, table ? table : "")) continue;
        sqlite3_value* value = nullptr;
        // UPDATE and DELETE check the old row, INSERT and UPDATE the new one, so an update must
        // start and end in scope: with CompanyID 'A', changing it from 'A' to 'B' passes the old
        // check and fails the new. A column that cannot be read counts as a miss.
        if (operation != SQLITE_INSERT && (sqlite3_preupdate_old(db_, scope.position, &value) != SQLITE_OK ||
                                           !Holds(value, scope.condition.value)))
            return &scope.condition;
        if (operation != SQLITE_DELETE && (sqlite3_preupdate_new(db_, scope.position, &value) != SQLITE_OK ||
                                           !Holds(value, scope.condition.value)))
            return &scope.condition;
    }
    return nullptr;
}

ScopedCompileWatch::ScopedCompileWatch(sqlite3* db, bool watch) : db_(watch ? db : nullptr) {
    if (db_)
        sqlite3_preupdate_hook(
            db_, [](void*, sqlite3*, int, const char*, const char*, sqlite3_int64, sqlite3_int64) {},
            nullptr);
}

ScopedCompileWatch::~ScopedCompileWatch() {
    if (db_) sqlite3_preupdate_hook(db_, nullptr, nullptr);
}

std::vector<SqliteClientLimits::ScopeColumn> ResolveRowScope(sqlite3* db, const AccessRule& rule) {
    std::vector<SqliteClientLimits::ScopeColumn> scope;
    // An empty scope gives an empty vector, and Step then installs no pre-update hook.
    if (rule.rowScope.empty()) return scope;
    for (const std::string& table : rule.tables) {
        // The columns in table order, as the update hook numbers them.
        sqlite3_stmt* columns = nullptr;
        // LIMIT 0 means the statement is only compiled to learn the column names and is never
        // stepped.
        const std::string sql = "SELECT * FROM main." + QuoteIdentifier(table) + " LIMIT 0";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &columns, nullptr) != SQLITE_OK) {
            sqlite3_finalize(columns);
            throw ERequestRefused("table " + table + " cannot be written here");
        }
        for (const RowCondition& condition : rule.rowScope) {
            int position = -1;
            for (int i = 0; i < sqlite3_column_count(columns) && position < 0; ++i)
                if (platform::SameText(sqlite3_column_name(columns, i), condition.column)) position = i;
            if (position < 0) {
                sqlite3_finalize(columns);
                throw ERequestRefused("table " + table + " has no column " + condition.column);
            }
            // There is one entry for each pair of table and condition, so two tables and two
            // conditions give four.
            scope.push_back({table, position, condition});
        }
        sqlite3_finalize(columns);
    }
    return scope;
}

}  // namespace server
