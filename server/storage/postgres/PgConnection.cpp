/*
 * Wraps one libpq connection and raises its failures as EStorageError, with the SQLSTATE as the
 * code. A BEGIN asked for by BeginWithNextStatement and writes queued by ExecutePreparedLater wait
 * in beginPending_ and deferred_. Each public method that sends a command first sends them: in the
 * same pipeline round trip (ExecutePreparedStep, EndTransaction) or on their own through
 * SendPending. Prepared statements are cached per key under generated names. PostgresText rewrites
 * the engines' common SQL into PostgreSQL's placeholders and name folding.
 */
#include "server/storage/postgres/PgConnection_p.h"

#include "server/storage/StorageErrors.h"

#include <algorithm>
#include <utility>

namespace server {

// A null result or one without a SQLSTATE field gives code 0.
int SqlStateCode(const PGresult* result) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    return state ? SqlStateNumber(state) : 0;
}

void CheckResult(PGconn* conn, const PGresult* result, std::string_view doing) {
    // A null result counts as fatal, and its message then comes from the connection instead of the
    // result.
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    std::string message = result ? PQresultErrorMessage(result) : PQerrorMessage(conn);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    throw EStorageError(std::string(doing) + ": " + message, SqlStateCode(result));
}

PgConnection::PgConnection(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        std::string message = conn_ ? PQerrorMessage(conn_) : "out of memory";
        while (!message.empty() && message.back() == '\n') message.pop_back();
        // The failed connection is finished here, because a constructor that throws never runs the
        // destructor.
        PQfinish(conn_);
        throw EStorageError("connecting to PostgreSQL: " + message, 0);
    }
    // The server's notices (a role granted twice, say) are no errors and would only clutter stderr.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
    // Texts cross as UTF-8 whatever the database's own encoding.
    Execute("SET client_encoding = 'UTF8'", "setting the client encoding");
}

PgConnection::~PgConnection() {
    PQfinish(conn_);
}

void PgConnection::UseSchema(const std::string& schema) {
    // Skips the round trip when the schema is already current; schema_ changes only after the SET
    // succeeded, so a failed switch is tried again on the next call.
    if (schema == schema_) return;
    // Schema names are made from database names: letters, digits and underscores only.
    Execute("SET search_path TO " + schema, "choosing the schema " + schema);
    schema_ = schema;
}

bool PgConnection::InTransaction() const {
    // A pending BEGIN counts as open although the server has not seen it yet.
    if (beginPending_) return true;
    const PGTransactionStatusType status = PQtransactionStatus(conn_);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

std::vector<PgConnection::PipelineCommand> PgConnection::TakePending(std::vector<DeferredWrite>& writes) {
    // The writes move into the caller's vector and deferred_ is left empty. The commands point at
    // writes[i].parameters, so that vector must stay unchanged while they are used.
    writes = std::exchange(deferred_, {});
    std::vector<PipelineCommand> commands;
    if (std::exchange(beginPending_, false)) commands.push_back({"BEGIN"});
    for (const DeferredWrite& write : writes)
        commands.push_back({prepared_.at(write.key).name, &write.parameters});
    return commands;
}

void PgConnection::CheckPending(const std::vector<PgResult>& results,
                                const std::vector<DeferredWrite>& writes, size_t first, size_t count) {
    // The writes are the last of the pending commands; a BEGIN before them opens the transaction.
    const size_t writesFrom = first + count - writes.size();
    // CheckResult raises at the first failure, so the aborted results after it are never reported.
    for (size_t step = first; step < first + count; ++step)
        CheckResult(
            conn_, results[step].get(),
            step < writesFrom ? std::string_view("opening a transaction") : writes[step - writesFrom].doing);
}

void PgConnection::SendPending() {
    std::vector<DeferredWrite> writes;
    const std::vector<PipelineCommand> commands = TakePending(writes);
    if (commands.empty()) return;
    // Only a BEGIN was pending; it goes alone through Execute, which finds nothing more pending.
    if (writes.empty()) {
        Execute("BEGIN", "opening a transaction");
        return;
    }
    // The BEGIN and the writes go in one pipeline. If the pipeline itself cannot be sent, the
    // error is named after the first write's doing.
    CheckPending(Pipeline(commands, writes.front().doing), writes, 0, commands.size());
}

void PgConnection::ExecutePreparedLater(DeferredWrite write) {
    // A pending BEGIN satisfies this check, since InTransaction counts it.
    if (!InTransaction()) throw EStorageError(write.doing + ": no transaction is open", 0);
    // Preparing now makes an SQL error surface at this call. Inside a transaction
    // PreparedStatement prepares behind a savepoint, so that error leaves the transaction usable.
    PreparedStatement(write.key, write.sql, write.doing);
    deferred_.push_back(std::move(write));
}

void PgConnection::EndTransaction(const char* command, std::string_view doing) {
    const bool commit = std::string_view(command) == "COMMIT";
    // A rollback discards the writes never sent; the server never sees them.
    if (!commit) deferred_.clear();
    if (deferred_.empty()) {
        // Only a pending BEGIN means the transaction never reached the server, so clearing the
        // flag ends it without a round trip.
        if (std::exchange(beginPending_, false)) return;
        Execute(command, doing);
        return;
    }
    std::vector<DeferredWrite> writes;
    std::vector<PipelineCommand> commands = TakePending(writes);
    // The COMMIT joins the pending BEGIN and writes in one round trip. The writes are checked
    // first, so a failed write is reported under its own doing rather than as the COMMIT's aborted
    // result.
    commands.push_back({command});
    const std::vector<PgResult> results = Pipeline(commands, doing);
    CheckPending(results, writes, 0, commands.size() - 1);
    CheckResult(conn_, results.back().get(), doing);
}

PgResult PgConnection::Execute(const std::string& sql, std::string_view doing) {
    // Commands without parameters carry a lone pending BEGIN in front, in the same message.
    const bool begin = deferred_.empty() && std::exchange(beginPending_, false);
    SendPending();
    // PQexec answers only the last command's result, so the BEGIN prefix does not displace the
    // caller's result.
    PgResult result(PQexec(conn_, begin ? ("BEGIN; " + sql).c_str() : sql.c_str()));
    CheckResult(conn_, result.get(), doing);
    return result;
}

PgResult PgConnection::ExecuteScript(const std::string& sql, size_t position, std::string_view doing) {
    SendPending();
    if (PQsendQuery(conn_, sql.c_str()) != 1)
        throw EStorageError(std::string(doing) + ": " + PQerrorMessage(conn_), 0);
    // One result per command; the first failure ends the script, and its result comes last.
    std::vector<PgResult> results;
    while (PGresult* result = PQgetResult(conn_)) results.emplace_back(result);
    for (const PgResult& result : results) CheckResult(conn_, result.get(), doing);
    // Reached only when every command succeeded; a position of 2 in a two-command script raises
    // here.
    if (position >= results.size()) throw EStorageError(std::string(doing) + ": a command gave no result", 0);
    return std::move(results[position]);
}

namespace {

std::vector<const char*> Values(const PgParameters& parameters) {
    std::vector<const char*> values;
    values.reserve(parameters.size());
    // nullopt becomes a null pointer, which libpq sends as SQL NULL. The pointers point into
    // `parameters`, which must outlive the call.
    for (const auto& parameter : parameters) values.push_back(parameter ? parameter->c_str() : nullptr);
    return values;
}

}  // namespace

PgResult PgConnection::Execute(const std::string& sql, const PgParameters& parameters,
                               std::string_view doing) {
    SendPending();
    const std::vector<const char*> values = Values(parameters);
    // No parameter types are given, so the server infers them; all values go as text and results
    // come back as text.
    PgResult result(PQexecParams(conn_, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                                 nullptr, nullptr, 0));
    CheckResult(conn_, result.get(), doing);
    return result;
}

std::vector<std::string> PgConnection::PrepareAs(const std::string& name, const std::string& sql,
                                                 std::string_view doing) {
    SendPending();
    PgResult made(PQprepare(conn_, name.c_str(), sql.c_str(), 0, nullptr));
    CheckResult(conn_, made.get(), doing);
    // The columns are known before the first row, as callers may ask for them then.
    PgResult description(PQdescribePrepared(conn_, name.c_str()));
    CheckResult(conn_, description.get(), doing);
    std::vector<std::string> columns;
    for (int column = 0; column < PQnfields(description.get()); ++column)
        columns.emplace_back(PQfname(description.get(), column));
    return columns;
}

const PgConnection::Prepared& PgConnection::PreparedStatement(const std::string& key, const std::string& sql,
                                                              std::string_view doing) {
    // A cache hit answers the earlier entry without contacting the server; the key, not the SQL,
    // decides which entry is used.
    if (const auto found = prepared_.find(key); found != prepared_.end()) return found->second;
    // Names count up from the cache size: the first statement is q1, the fifth q5. No method here
    // removes an entry, so the names stay unique.
    Prepared prepared{"q" + std::to_string(prepared_.size() + 1), {}};
    // The entry is stored only after PrepareAs succeeded, so a failed prepare caches nothing and a
    // retry reuses the same number.
    BehindSavepoint([&] { prepared.columns = PrepareAs(prepared.name, sql, doing); });
    return prepared_.emplace(key, std::move(prepared)).first->second;
}

const std::vector<std::string>& PgConnection::Prepare(const std::string& key, const std::string& sql,
                                                      std::string_view doing) {
    return PreparedStatement(key, sql, doing).columns;
}

std::vector<std::string> PgConnection::Check(const std::string& sql, std::string_view doing) {
    std::vector<std::string> columns;
    // The unnamed statement is replaced by each Check and never cached; the savepoint keeps a
    // compile error from aborting an open transaction.
    BehindSavepoint([&] { columns = PrepareAs("", sql, doing); });
    return columns;
}

PgResult PgConnection::ExecutePrepared(const std::string& key, const std::string& sql,
                                       const PgParameters& parameters, std::string_view doing) {
    // The reference into prepared_ stays valid, as inserting into a std::map moves no element.
    const std::string& name = PreparedStatement(key, sql, doing).name;
    SendPending();
    const std::vector<const char*> values = Values(parameters);
    PgResult result(PQexecPrepared(conn_, name.c_str(), static_cast<int>(values.size()), values.data(),
                                   nullptr, nullptr, 0));
    CheckResult(conn_, result.get(), doing);
    return result;
}

namespace {

bool EndsWithWordIs(std::string_view text) {
    // Example: for "x IS  " the last letter is at 3, the character at 1 is a space, and the word
    // at 2 is "IS", so it matches. "THIS" fails because 'H' precedes "IS".
    const size_t last = text.find_last_not_of(' ');
    if (last == std::string_view::npos || last < 2 || text[last - 2] != ' ') return false;
    const std::string_view word = text.substr(last - 1, 2);
    // The four spellings cover every mix of case of the two letters.
    return word == "IS" || word == "is" || word == "Is" || word == "iS";
}

}  // namespace

std::vector<PgResult> PgConnection::Pipeline(const std::vector<PipelineCommand>& commands,
                                             std::string_view doing) {
    if (PQenterPipelineMode(conn_) != 1)
        throw EStorageError(std::string(doing) + ": " + PQerrorMessage(conn_), 0);
    bool sent = true;
    for (const PipelineCommand& command : commands) {
        if (command.parameters) {
            const std::vector<const char*> values = Values(*command.parameters);
            sent = PQsendQueryPrepared(conn_, command.text.c_str(), static_cast<int>(values.size()),
                                       values.data(), nullptr, nullptr, 0) == 1;
        } else {
            sent =
                PQsendQueryParams(conn_, command.text.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        }
        // Sending stops at the first command libpq refuses; sent stays false, so no sync is sent
        // and no results are read.
        if (!sent) break;
    }
    // The sync flushes the queued commands to the server and ends the pipeline; its result is read
    // below.
    sent = sent && PQpipelineSync(conn_) == 1;
    // Each command's result, then a null; the sync's result last. A failed command's followers
    // answer PGRES_PIPELINE_ABORTED.
    std::vector<PgResult> results(commands.size());
    for (PgResult& result : results) {
        if (!sent) break;
        // Each command's result is followed by a null, which the inner loop consumes together with
        // any extra results.
        result.reset(PQgetResult(conn_));
        while (PGresult* more = PQgetResult(conn_)) PQclear(more);
    }
    if (sent) {
        // The sync's own result is read and freed at once, so the connection is idle again before
        // leaving pipeline mode.
        const PgResult synced(PQgetResult(conn_));
    }
    PQexitPipelineMode(conn_);
    // After a failed send the results are dropped and the connection's message is raised.
    if (!sent) throw EStorageError(std::string(doing) + ": " + PQerrorMessage(conn_), 0);
    return results;
}

PgResult PgConnection::ExecutePreparedStep(const std::string& key, const std::string& sql,
                                           const PgParameters& parameters, std::string_view doing,
                                           bool undoable) {
    // Outside a transaction each statement commits on its own, so no savepoint is needed.
    if (!InTransaction()) return ExecutePrepared(key, sql, parameters, doing);
    const std::string name = PreparedStatement(key, sql, doing).name;
    // What is pending, the savepoint, the statement and the release: one round trip for all.
    std::vector<DeferredWrite> writes;
    std::vector<PipelineCommand> commands = TakePending(writes);
    const size_t pending = commands.size();
    // Example: with a pending BEGIN and undoable, the commands are BEGIN, SAVEPOINT, the statement
    // and RELEASE, so pending is 1 and statement is 2.
    if (undoable) commands.push_back({"SAVEPOINT qvr_step"});
    const size_t statement = commands.size();
    commands.push_back({name, &parameters});
    if (undoable) commands.push_back({"RELEASE SAVEPOINT qvr_step"});
    std::vector<PgResult> results = Pipeline(commands, doing);
    CheckPending(results, writes, 0, pending);
    // The savepoint's result is checked before the statement's, so its failure is raised first.
    for (size_t step = pending; step < statement; ++step) CheckResult(conn_, results[step].get(), doing);
    const ExecStatusType status =
        results[statement] ? PQresultStatus(results[statement].get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        // A failed statement also aborts the RELEASE after it. Rolling back to the savepoint
        // undoes only the statement and clears the transaction's failed state before the error is
        // raised; this is skipped on a broken connection.
        if (undoable && !Broken())
            Execute("ROLLBACK TO SAVEPOINT qvr_step; RELEASE SAVEPOINT qvr_step", "undoing a step");
        CheckResult(conn_, results[statement].get(), doing);
    }
    // Only the RELEASE remains, when undoable.
    for (size_t step = statement + 1; step < results.size(); ++step)
        CheckResult(conn_, results[step].get(), doing);
    return std::move(results[statement]);
}

std::string PostgresText(std::string_view sql) {
    std::string out;
    int number = 0;
    for (size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            // A quoted part goes whole (a doubled quote continues it); quoted names fold to lower
            // case as unquoted ones do, so "MR001" and MR001 name the same column here as in SQLite.
            size_t end = i + 1;
            // Example: in 'it''s' the doubled quote is skipped two characters at a time, so the
            // part ends at the last quote. An unterminated quote runs to the end of the text.
            while (end < sql.size() && (sql[end] != c || (end + 1 < sql.size() && sql[end + 1] == c)))
                end += sql[end] == c ? 2 : 1;
            const size_t stop = std::min(end + 1, sql.size());
            std::string part(sql.substr(i, stop - i));
            if (c == '"')
                for (char& letter : part)
                    if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
            out += part;
            // The index is set one short, because the loop's increment moves past the part.
            i = stop - 1;
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            // A comment is copied up to its newline, which the next step copies, so a '?' inside a
            // comment stays as it is.
            const size_t end = sql.find('\n', i);
            const size_t stop = end == std::string_view::npos ? sql.size() : end;
            out.append(sql.substr(i, stop - i));
            i = stop - 1;
        } else if (c == '?') {
            // "x IS ?" compares with NULL equal to NULL in SQLite; PostgreSQL spells it so.
            if (EndsWithWordIs(out)) out.insert(out.find_last_not_of(' ') + 1, " NOT DISTINCT FROM");
            // Placeholders are numbered in order of appearance, so the nth ? outside quotes and
            // comments becomes $n.
            out += "$" + std::to_string(++number);
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace server
