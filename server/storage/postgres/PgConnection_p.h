#pragma once
// One libpq connection with the few calls the engine needs, its errors raised as EStorageError.
// The connection string may name a password file (passfile=...) or rely on ~/.pgpass; no message
// of this layer ever contains the password.

#include <libpq-fe.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

struct PgResultFree {
    void operator()(PGresult* result) const { PQclear(result); }
};
using PgResult = std::unique_ptr<PGresult, PgResultFree>;

/// Text parameters; nullopt is NULL.
using PgParameters = std::vector<std::optional<std::string>>;

/// A SQLSTATE as a number: its five characters read in base 36 ("23505" a key taken twice).
constexpr int SqlStateNumber(std::string_view state) {
    int code = 0;
    for (const char c : state)
        code = code * 36 + (c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'Z' ? c - 'A' + 10 : 0);
    return code;
}

/// The SQLSTATE of a failed result as a number (SqlStateNumber), 0 for none; the error code of the
/// EStorageError the layer raises.
int SqlStateCode(const PGresult* result);

class PgConnection {
  public:
    /// Connects; EStorageError when the server cannot be reached or refuses.
    explicit PgConnection(const std::string& conninfo);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    PGconn* Handle() const { return conn_; }
    bool Broken() const { return PQstatus(conn_) != CONNECTION_OK; }
    /// Whether a transaction is open, or begun and waiting for its first statement.
    bool InTransaction() const;
    /// Whether the server holds nothing of this connection's work: no transaction has reached it.
    bool ServerIdle() const { return PQtransactionStatus(conn_) == PQTRANS_IDLE; }
    /// Whether a statement failed in the open transaction, which the server then keeps from
    /// committing.
    bool TransactionFailed() const { return PQtransactionStatus(conn_) == PQTRANS_INERROR; }

    /// Begins a transaction with the next statement, in the same round trip: a save's BEGIN costs
    /// no wait of its own, and a transaction that runs nothing costs nothing.
    void BeginWithNextStatement() { beginPending_ = true; }
    /// Ends the transaction with `command` (COMMIT or ROLLBACK), a COMMIT in the round trip of the
    /// writes deferred to it; nothing is sent when the transaction never began.
    void EndTransaction(const char* command, std::string_view doing);

    /// A write of the open transaction sent with the next statement or the COMMIT, in its round
    /// trip, and not behind a savepoint: for writes whose failure ends the transaction anyway.
    struct DeferredWrite {
        std::string key;
        std::string sql;
        PgParameters parameters;
        std::string doing;
    };
    /// Prepares the write now (so that a wrong one fails here) and sends it later; its failure is
    /// raised by the statement or COMMIT it goes with.
    void ExecutePreparedLater(DeferredWrite write);
    /// The writes not sent yet, for a new connection that takes over the transaction's beginning.
    const std::vector<DeferredWrite>& DeferredWrites() const { return deferred_; }

    /// Runs SQL without parameters (one or more commands); raises on failure.
    PgResult Execute(const std::string& sql, std::string_view doing);
    /// Runs several commands without parameters in one round trip and answers the result of the
    /// command at `position` (from 0); raises when any of them fails.
    PgResult ExecuteScript(const std::string& sql, size_t position, std::string_view doing);
    /// Runs one statement with text parameters; raises on failure.
    PgResult Execute(const std::string& sql, const PgParameters& parameters, std::string_view doing);
    /// Runs a statement prepared once per connection under `key` (the SQL and the schema it was
    /// prepared for: a plan binds the tables it found). Raises on failure.
    PgResult ExecutePrepared(const std::string& key, const std::string& sql, const PgParameters& parameters,
                             std::string_view doing);
    /// Prepares a statement (once per connection under `key`, behind a savepoint inside a
    /// transaction so that a failure leaves the transaction usable) and answers the names of the
    /// columns it yields; raises on failure.
    const std::vector<std::string>& Prepare(const std::string& key, const std::string& sql,
                                            std::string_view doing);
    /// Compiles one statement as the unnamed prepared statement, which refuses more than one, and
    /// answers the names of the columns it yields; raises on failure.
    std::vector<std::string> Check(const std::string& sql, std::string_view doing);
    /// Makes `schema` the one unqualified names are looked up in, unless it is already.
    void UseSchema(const std::string& schema);
    const std::string& Schema() const { return schema_; }
    /// ExecutePrepared, inside a transaction behind a savepoint when `undoable` (so that a failure
    /// undoes only this statement and the transaction goes on), the savepoint, the statement and
    /// the release sent together in one round trip, and a pending BEGIN with them.
    PgResult ExecutePreparedStep(const std::string& key, const std::string& sql,
                                 const PgParameters& parameters, std::string_view doing, bool undoable);
    /// Runs `work`; inside a transaction behind a savepoint, so that a failure undoes only what
    /// `work` did and the transaction goes on.
    template <class Work>
    void BehindSavepoint(Work work);

  private:
    struct Prepared {
        std::string name;
        std::vector<std::string> columns;
    };
    /// One command of a pipeline: a text without parameters, or a prepared statement's name.
    struct PipelineCommand {
        std::string text;
        const PgParameters* parameters = nullptr;
    };
    /// Sends the commands in one round trip and answers their results in order (null where none
    /// came: the connection broke).
    std::vector<PgResult> Pipeline(const std::vector<PipelineCommand>& commands, std::string_view doing);
    /// The pending BEGIN and deferred writes as commands, taken out of this connection; they point
    /// into `writes`, which must outlive them.
    std::vector<PipelineCommand> TakePending(std::vector<DeferredWrite>& writes);
    /// Raises the failure of the first failed command among `results` from `first` on, naming what
    /// its command was doing.
    void CheckPending(const std::vector<PgResult>& results, const std::vector<DeferredWrite>& writes,
                      size_t first, size_t count);
    /// Sends the pending BEGIN and deferred writes on their own, before a statement that cannot
    /// carry them.
    void SendPending();
    /// Prepares `sql` as `name` ("" the unnamed statement) and answers its columns' names.
    std::vector<std::string> PrepareAs(const std::string& name, const std::string& sql,
                                       std::string_view doing);
    const Prepared& PreparedStatement(const std::string& key, const std::string& sql, std::string_view doing);

    PGconn* conn_ = nullptr;
    std::map<std::string, Prepared> prepared_;
    std::string schema_;
    bool beginPending_ = false;
    std::vector<DeferredWrite> deferred_;
};

/// Raises EStorageError for a result that is not a success, naming what was being done.
void CheckResult(PGconn* conn, const PGresult* result, std::string_view doing);

template <class Work>
void PgConnection::BehindSavepoint(Work work) {
    if (!InTransaction()) return work();
    Execute("SAVEPOINT qvr_step", "marking a step");
    try {
        work();
    } catch (...) {
        if (!Broken())
            Execute("ROLLBACK TO SAVEPOINT qvr_step; RELEASE SAVEPOINT qvr_step", "undoing a step");
        throw;
    }
    Execute("RELEASE SAVEPOINT qvr_step", "ending a step");
}

/// SQL written for the server's engines as PostgreSQL reads it: `?` placeholders outside quotes and
/// comments become $1, $2 ... ("IS ?" IS NOT DISTINCT FROM $n), and double-quoted names fold to
/// lower case, as unquoted ones do.
std::string PostgresText(std::string_view sql);

}  // namespace server
