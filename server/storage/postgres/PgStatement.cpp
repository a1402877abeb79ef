#include "server/storage/postgres/PgStatement_p.h"

#include "platform/core/AnsiString.h"
#include "platform/core/CodePage.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/Utf8Text.h"
#include "server/storage/postgres/PgDatabase_p.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace server {
namespace {

// Rows a cursor fetches at a time: a provider's packet or two.
constexpr int kFetchRows = 256;

// Type OIDs of the results the server reads (pg_type).
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701, kNumeric = 1700;

std::string NumberText(double value) {
    if (!std::isfinite(value)) throw EStorageError("a number that is not finite cannot be stored", 0);
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<int64_t>(value));
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

bool ChangesData(std::string_view sql) {
    const std::string start = platform::AnsiLowerCase(platform::TrimmedView(sql).substr(0, 7));
    return start.starts_with("insert") || start.starts_with("update") || start.starts_with("delete");
}

// The client budget as PostgreSQL counts it: time. 500 million units of work, some seconds on
// SQLite, become five seconds.
int64_t TimeoutMilliseconds(const ClientBudget& budget) {
    return std::max<int64_t>(1000, budget.steps / 100'000);
}

// The client's time limit, for its statements only: SET LOCAL would keep it for the rest of the
// transaction, over the server's own statements after a client read or write in a save. Never 0,
// which would mean no limit at all.
std::string ClientTimeout(std::chrono::milliseconds left) {
    return "SET LOCAL statement_timeout = " + std::to_string(std::max<int64_t>(1, left.count()));
}
constexpr std::string_view kServerTimeout = "SET LOCAL statement_timeout TO DEFAULT";

// Each exchange of a client's read runs behind a savepoint: its transaction may hold other reads
// (the colour provider's rows beside each condition's batch), which must read on when this one
// fails, past its time say.
constexpr std::string_view kReadStep = "SAVEPOINT qvr_read; ";
constexpr std::string_view kReadStepDone = "; RELEASE SAVEPOINT qvr_read";

// The rows an INSERT, UPDATE or DELETE changed.
int64_t ChangedRowsOf(PGresult* result) {
    int64_t changed = 0;
    const char* count = PQcmdTuples(result);
    std::from_chars(count, count + std::strlen(count), changed);
    return changed;
}

// Adds the time of its scope to a client statement's: what its exchanges with the engine took. The
// time between them (a client reading its packets slowly) is no work of the statement.
class Stopwatch {
  public:
    explicit Stopwatch(std::chrono::steady_clock::duration& spent)
        : spent_(spent), start_(std::chrono::steady_clock::now()) {}
    ~Stopwatch() { spent_ += std::chrono::steady_clock::now() - start_; }
    Stopwatch(const Stopwatch&) = delete;
    Stopwatch& operator=(const Stopwatch&) = delete;

  private:
    std::chrono::steady_clock::duration& spent_;
    std::chrono::steady_clock::time_point start_;
};

// The refusal of a client statement past its time, in the words of the other engine's step budget.
[[noreturn]] void RaiseOverBudget(const ClientBudget& budget) {
    throw ERequestRefused("the statement was stopped: it needed more than the " +
                          std::to_string(budget.steps) + " steps the server allows one statement (" +
                          std::to_string(TimeoutMilliseconds(budget)) + " ms here); narrow the condition");
}

// A client statement failed in the engine: over its time (the budget), outside its row scope or its
// role's rights, it is refused; a constraint it broke stays a storage error, as on SQLite.
[[noreturn]] void RaiseClientFailure(const EStorageError& failure, const ClientBudget& budget) {
    const int code = failure.ErrorCode();
    if (code == SqlStateNumber("57014")) RaiseOverBudget(budget);
    if (code == SqlStateNumber("P0001"))
        throw ERequestRefused(
            "the statement was stopped: it would change a row outside its scope; it may "
            "only change the rows of the program and company that ask");
    if (code / (36 * 36 * 36) == SqlStateNumber("23")) throw failure;
    throw ERequestRefused(failure.Message());
}

bool IsWordCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// PostgreSQL answers a column's name folded to lower case; the name as the statement spells it
// where it does (SELECT MR002, MR001 AS Kind), as the other engine answers it.
std::string SpelledAsWritten(const std::string& name, std::string_view sql) {
    for (size_t start = 0; start < sql.size();) {
        if (!IsWordCharacter(sql[start])) {
            ++start;
            continue;
        }
        size_t end = start;
        while (end < sql.size() && IsWordCharacter(sql[end])) ++end;
        const std::string_view word = sql.substr(start, end - start);
        if (word.size() == name.size() && platform::AnsiLowerCase(word) == name) return std::string(word);
        start = end;
    }
    return name;
}

}  // namespace

std::optional<std::string> PgParameterText(const platform::Variant& value) {
    using namespace platform;
    if (value.IsEmptyOrNull()) return std::nullopt;
    if (value.Type() == varBoolean) return value.AsBoolean() ? "1" : "0";
    if (value.IsOrdinal()) return std::to_string(value.AsInt64());
    switch (value.Type()) {
        case varSingle:
        case varDouble:
        case varCurrency:
        case varDate:
            return NumberText(value.AsFloat());
        case varOleStr:
        case varString:
            return Utf8Of(value);
        default:
            throw EStorageError("a value of type " + VarTypeAsText(value.Type()) + " cannot be bound", 0);
    }
}

PgStatement::PgStatement(PgDatabase& database, std::string_view written, PgStatementKind kind,
                         AccessRule rule, std::vector<std::string> columns)
    : database_(database),
      written_(written),
      sql_(PostgresText(written)),
      kind_(kind),
      rule_(std::move(rule)),
      columns_(std::move(columns)) {}

PgStatement::~PgStatement() {
    try {
        CloseCursor();
    } catch (const platform::Exception&) {
        // A destructor cannot report; the connection's next user finds it as it is.
    }
}

void PgStatement::Bind(int position, const platform::Variant& value) {
    if (position < 1) throw EStorageError("parameters are counted from 1", 0);
    if (static_cast<size_t>(position) > parameters_.size()) parameters_.resize(static_cast<size_t>(position));
    parameters_[static_cast<size_t>(position) - 1] = PgParameterText(value);
}

void PgStatement::Run() {
    if (ChangesData(sql_) && !database_.InExplicitTransaction())
        throw EStorageError("a statement that changes data runs inside a transaction", 0);
    // A write runs behind a savepoint inside a transaction: a failing one (a key violation, say)
    // is refused without ending the transaction, as on SQLite. A read of the server's own has no
    // refusal to survive (a failure ends the request, and a transaction that failed does not
    // commit), so it saves the savepoint's work. Its rows are read whole, so the connection goes
    // back to the pool at once outside a transaction.
    const PgDatabase::IdleRelease release(database_);
    const bool write = ChangesData(sql_);
    database_.OnConnection([&](PgConnection& connection) {
        result_ = connection.ExecutePreparedStep(database_.PreparedKey(sql_), sql_, parameters_,
                                                 "running \"" + sql_ + "\"", write);
    });
    if (PQresultStatus(result_.get()) == PGRES_COMMAND_OK)
        database_.SetChangedRows(ChangedRowsOf(result_.get()));
}

void PgStatement::Declare() {
    database_.OpenCursor();
    cursorTransaction_ = database_.TransactionNumber();
    cursor_ = database_.NextCursorName();
    PgConnection& connection = database_.Connection();
    try {
        // Privileges and row policies are checked as the cursor opens; the role goes back at once.
        const Stopwatch watch(spent_);
        connection.Execute(std::string(kReadStep) + "SET LOCAL ROLE " + database_.Policy().role + "; " +
                               ClientTimeout(TimeLeft()),
                           "taking the client's role");
        connection.Execute("DECLARE " + cursor_ + " NO SCROLL CURSOR FOR " + sql_, PgParameters(parameters_),
                           "running the client's statement");
        connection.Execute("RESET ROLE; " + std::string(kServerTimeout) + std::string(kReadStepDone),
                           "leaving the client's role");
    } catch (const EStorageError& failure) {
        AbandonCursor();
        RaiseClientFailure(failure, database_.Budget());
    }
}

void PgStatement::AbandonCursor() {
    // The failure ended the cursor. Back to the savepoint before it, the transaction goes on for the
    // connection's other reads (and the role and time limit the exchange set are undone).
    cursor_.clear();
    PgConnection& connection = database_.Connection();
    if (!connection.Broken() && connection.TransactionFailed()) {
        try {
            connection.Execute("ROLLBACK TO SAVEPOINT qvr_read" + std::string(kReadStepDone),
                               "ending a failed read");
        } catch (const EStorageError&) {
            // The transaction stays failed; the reads in it end with it.
        }
    }
    database_.CloseCursor();
}

bool PgStatement::Fetch() {
    if (database_.TransactionNumber() != cursorTransaction_)
        throw EStorageError("the read ended with its transaction; read again", 0);
    if (TimeLeft() <= std::chrono::milliseconds::zero()) {
        // The fetches before took the statement's whole time: it goes no further.
        CloseCursor();
        RaiseOverBudget(database_.Budget());
    }
    try {
        // The fetch runs the client's statement further, under what is left of its time: the limit
        // holds for the whole statement, not for each batch of rows.
        const Stopwatch watch(spent_);
        result_ = database_.Connection().ExecuteScript(
            std::string(kReadStep) + ClientTimeout(TimeLeft()) + "; FETCH FORWARD " +
                std::to_string(kFetchRows) + " FROM " + cursor_ + "; " + std::string(kServerTimeout) +
                std::string(kReadStepDone),
            2, "reading the client's statement");
    } catch (const EStorageError& failure) {
        // Past its time (statement_timeout) or otherwise failed: the client's request ends here.
        AbandonCursor();
        RaiseClientFailure(failure, database_.Budget());
    }
    row_ = 0;
    exhausted_ = PQntuples(result_.get()) < kFetchRows;
    return PQntuples(result_.get()) > 0;
}

void PgStatement::CloseCursor() {
    if (cursor_.empty()) return;
    const std::string cursor = std::exchange(cursor_, "");
    try {
        if (database_.TransactionNumber() == cursorTransaction_ && !database_.Connection().Broken())
            database_.Connection().Execute("CLOSE " + cursor, "closing a read");
    } catch (const EStorageError&) {
        database_.CloseCursor();
        throw;
    }
    database_.CloseCursor();
}

void PgStatement::RunWrite() {
    if (!database_.InExplicitTransaction())
        throw EStorageError("a statement that changes data runs inside a transaction", 0);
    PgConnection& connection = database_.Connection();
    connection.BehindSavepoint([&] {
        connection.Execute("SET LOCAL ROLE " + database_.Policy().role + "; " + ClientTimeout(TimeLeft()),
                           "taking the client's role");
        PgParameters scope;
        const char* active = rule_.rowScope.empty() ? "off" : "on";
        std::string scopeSql = std::string("SELECT set_config('qvr.scope_active', '") + active + "', true)";
        for (const RowCondition& condition : rule_.rowScope) {
            scope.push_back(condition.value);
            scopeSql += ", set_config('qvr.scope_" + platform::AnsiLowerCase(condition.column) + "', $" +
                        std::to_string(scope.size()) + ", true)";
        }
        connection.Execute(scopeSql, scope, "setting the row scope");
        try {
            const Stopwatch watch(spent_);
            result_ = connection.Execute(sql_, parameters_, "running the client's statement");
        } catch (const EStorageError& failure) {
            RaiseClientFailure(failure, database_.Budget());
        }
        connection.Execute("RESET ROLE; " + std::string(kServerTimeout) +
                               "; SELECT set_config('qvr.scope_active', 'off', true)",
                           "leaving the client's role");
    });
    database_.SetChangedRows(ChangedRowsOf(result_.get()));
}

bool PgStatement::Step() {
    if (!started_) {
        started_ = true;
        row_ = -1;
        switch (kind_) {
            case PgStatementKind::Server:
                Run();
                break;
            case PgStatementKind::ClientWrite:
                RunWrite();
                break;
            case PgStatementKind::ClientRead:
                Declare();
                if (!Fetch()) {
                    CloseCursor();
                    return false;
                }
                return true;
        }
    }
    if (!result_ || PQresultStatus(result_.get()) != PGRES_TUPLES_OK) return false;
    if (++row_ < PQntuples(result_.get())) return true;
    if (kind_ != PgStatementKind::ClientRead || exhausted_ || cursor_.empty()) {
        CloseCursor();
        return false;
    }
    if (Fetch()) return true;
    CloseCursor();
    return false;
}

void PgStatement::Reset() {
    CloseCursor();
    result_.reset();
    started_ = false;
    row_ = -1;
    exhausted_ = false;
    spent_ = {};
}

std::chrono::milliseconds PgStatement::TimeLeft() const {
    const std::chrono::milliseconds limit(TimeoutMilliseconds(database_.Budget()));
    return std::chrono::duration_cast<std::chrono::milliseconds>(limit - spent_);
}

int64_t PgStatement::BudgetUsed() const {
    if (kind_ == PgStatementKind::Server) return 0;
    const std::chrono::duration<double, std::milli> spent = spent_;
    return static_cast<int64_t>(static_cast<double>(database_.Budget().steps) * spent.count() /
                                static_cast<double>(TimeoutMilliseconds(database_.Budget())));
}

int PgStatement::ColumnCount() const {
    return result_ ? PQnfields(result_.get()) : static_cast<int>(columns_.size());
}

std::string PgStatement::ColumnName(int column) const {
    if (result_) return SpelledAsWritten(PQfname(result_.get(), column), written_);
    if (column < 0 || column >= static_cast<int>(columns_.size())) return "";
    return SpelledAsWritten(columns_[static_cast<size_t>(column)], written_);
}

platform::Variant PgStatement::Column(int column) const {
    if (!result_ || row_ < 0 || row_ >= PQntuples(result_.get())) throw EStorageError("no row to read", 0);
    if (PQgetisnull(result_.get(), row_, column)) return platform::Variant::Null();
    const char* text = PQgetvalue(result_.get(), row_, column);
    const int length = PQgetlength(result_.get(), row_, column);
    switch (PQftype(result_.get(), column)) {
        case kBool:
            return platform::Variant(text[0] == 't' ? 1 : 0);
        case kInt2:
        case kInt4:
        case kInt8: {
            int64_t value = 0;
            std::from_chars(text, text + length, value);
            if (value >= INT32_MIN && value <= INT32_MAX)
                return platform::Variant(static_cast<int32_t>(value));
            return platform::Variant(value);
        }
        case kFloat4:
        case kFloat8:
        case kNumeric:
            return platform::Variant(std::strtod(text, nullptr));
        default:
            if (kind_ != PgStatementKind::Server && length > database_.Budget().maxValueBytes)
                throw ERequestRefused("a value of the result is longer than " +
                                      std::to_string(database_.Budget().maxValueBytes) + " bytes");
            return WideTextOf(std::string_view(text, static_cast<size_t>(length)));
    }
}

}  // namespace server
