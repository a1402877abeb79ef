/*
 * Applies a client's delta to one table in a single transaction. Each entry, an insert, modify or
 * delete, is checked against the applicant's rights, the row's owner and its FLAG before a
 * prepared write. A refused entry becomes an error entry rather than stopping the save, until more
 * than maxErrors refusals leave the transaction uncommitted. The constructor builds the key WHERE
 * clause, the locked selects and the audit stamps once, and Compiled caches one statement per SQL
 * text. With a token, the save is claimed and its answer recorded, so a repeated or interrupted
 * save returns the first answer.
 */
#include "server/module/DeltaApplier.h"

#include "platform/db/DbTypes.h"
#include "platform/db/ProviderProtocol.h"
#include "server/module/ApplyTokens.h"
#include "server/module/ColumnValues.h"
#include "server/module/DeltaLayout.h"
#include "server/module/Packets.h"
#include "server/storage/Database.h"
#include "server/storage/SqlQuoting.h"
#include "server/storage/Statement.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/TableDef.h"
#include "server/storage/TransactionGuard.h"
#include "server/storage/Utf8Text.h"

#include <algorithm>
#include <cmath>

namespace server {
namespace {

using platform::Variant;

std::vector<Variant> KeyOf(const DeltaLayout& layout, const std::vector<Variant>& values) {
    std::vector<Variant> key;
    for (const size_t position : layout.KeyPositions()) key.push_back(values[position]);
    return key;
}

// Names a row for refusals and keys previousCodes; a key (NO, LINE) with LINE Null gives "NO=A01,
// LINE=". Modify compares two such texts to see whether the key changed.
std::string KeyText(const TableDef& table, const std::vector<Variant>& key) {
    std::string text;
    for (size_t i = 0; i < key.size(); ++i)
        text += (i ? ", " : "") + table.primaryKey[i] + "=" + (key[i].IsEmptyOrNull() ? "" : Utf8Of(key[i]));
    return text;
}

// FLAG values compare as numbers, so a stored 3 matches a sent 3.0; Null or Empty matches only
// Null or Empty, and a value that cannot convert never matches, so the row reads as changed.
bool SameFlag(const Variant& stored, const Variant& read) {
    if (stored.IsEmptyOrNull() || read.IsEmptyOrNull()) return stored.IsEmptyOrNull() == read.IsEmptyOrNull();
    try {
        return stored.AsFloat() == read.AsFloat();
    } catch (const platform::Exception&) {
        return false;
    }
}

// A stored text and a client's text for it are the same when they read the same; Null reads "".
bool SameText(const Variant& stored, const Variant& sent) {
    return (stored.IsEmptyOrNull() ? std::string() : Utf8Of(stored)) ==
           (sent.IsEmptyOrNull() ? std::string() : Utf8Of(sent));
}

bool IsKeyColumn(const TableDef& table, const ColumnDef& column) {
    return std::ranges::find(table.primaryKey, column.name) != table.primaryKey.end();
}

}  // namespace

DeltaApplier::DeltaApplier(Database& company, const TableDef& table, Applicant applicant,
                           std::map<std::string, int>& previousCodes)
    : company_(company),
      table_(table),
      applicant_(std::move(applicant)),
      stamp_{applicant_.companyId, applicant_.userId, applicant_.userGroup, AuditTime()},
      previousCodes_(previousCodes) {
    applicant_.systemParameter = ReadingOncePerName(std::move(applicant_.systemParameter));
    // For a key of NO and LINE this gives " WHERE NO = ? AND LINE = ?", each name quoted; every
    // select, update and delete binds the key in primaryKey order.
    for (const std::string& column : table_.primaryKey)
        keyWhere_ += (keyWhere_.empty() ? " WHERE " : " AND ") + QuoteIdentifier(column) + " = ?";
    // A save checks FLAG and who created the row, and reads the rest only to show a refusal.
    const ColumnDef* flag = FindColumn(table_, "FLAG");
    std::vector<std::string> checkedNames;
    for (size_t i = 0; i < table_.columns.size(); ++i) {
        const ColumnDef& column = table_.columns[i];
        // checkedColumns_ holds the table indexes of FLAG and the creation columns, in table
        // order, the same order as the columns of selectCheckedByKey_, which FindCheckedRow relies
        // on.
        if (&column == flag || IsCreationColumn(column.name)) {
            checkedColumns_.push_back(i);
            checkedNames.push_back(column.name);
        }
        // insertedValues_ runs parallel to table_.columns, so Insert indexes it by table position.
        insertedValues_.push_back(IsAuditColumn(column.name)
                                      ? std::optional<Variant>(InsertedValue(column.name, stamp_))
                                      : std::nullopt);
        // Each assignment ends with ", ", so Modify can append the FLAG assignment after them.
        if (auto value = ModifiedValue(column.name, stamp_)) {
            modifiedAssignments_ += QuoteIdentifier(column.name) + " = ?, ";
            modifiedValues_.push_back(std::move(*value));
        }
    }
    // The row is read under a lock where the engine has row locks, so the FLAG check and the write
    // cannot interleave with another user's save of the same row.
    const std::string fromByKey =
        " FROM " + QuoteIdentifier(table_.name) + keyWhere_ + std::string(company_.RowLockSuffix());
    selectCheckedByKey_ = "SELECT " + QuotedList(checkedNames) + fromByKey;
    selectByKey_ = "SELECT " + QuotedList(ColumnNames(table_)) + fromByKey;
}

DeltaApplier::~DeltaApplier() = default;

// With a token, it is checked and keyed by user, company and program, so the same token from
// another user or program counts as a different save.
Variant DeltaApplier::Apply(const Variant& delta, int maxErrors, int& errorCount, std::string_view token) {
    const DeltaLayout layout(delta, table_);
    if (token.empty()) return ApplyInTransaction(layout, maxErrors, errorCount, token);
    CheckApplyToken(token);
    const std::string key = TokenKey(token, {applicant_.userId, applicant_.companyId, applicant_.programId});
    try {
        return ApplyInTransaction(layout, maxErrors, errorCount, key);
    } catch (const EStorageError&) {
        // The commit's answer was lost with the database connection: the save may have been kept,
        // and its recorded answer says so once the database answers again.
        if (commitSent_) {
            if (auto answer = AnswerAfterFailure(company_, key)) return Answered(*answer, errorCount);
            throw;
        }
        // The claim of the token failed, as a save with it was kept (before, or while this one
        // waited for it): its answer stands for this one. Otherwise the failure stands.
        try {
            if (auto answer = RecordedAnswer(company_, key)) return Answered(*answer, errorCount);
        } catch (const EStorageError&) {
            // The database cannot be asked; nothing of this save was kept, and the first failure
            // says why.
        }
        throw;
    }
}

Variant DeltaApplier::ApplyInTransaction(const DeltaLayout& layout, int maxErrors, int& errorCount,
                                         std::string_view tokenKey) {
    std::vector<Variant> errors;
    bool committed = true;
    TransactionGuard transaction(company_);
    // The claim is written inside the transaction before any entry, with the answer of a committed
    // save that has no refusals.
    if (!tokenKey.empty())
        ClaimApplyToken(company_, tokenKey, {applicant_.userId, applicant_.companyId, applicant_.programId},
                        Variant::ArrayOf({Answer({}, true), 0}));
    for (size_t i = 0; i < layout.Entries().size(); ++i) {
        std::string context;
        const std::optional<Refusal> refusal =
            ApplyEntry(layout, DeltaArray(layout.Entries()[i], "an entry"), context);
        if (!refusal) continue;
        // The error entry carries the code last refused for the same key text, possibly in an
        // earlier Apply, and then that entry's code replaces it.
        int& previous = previousCodes_[context];
        errors.push_back(ErrorEntry(static_cast<int>(i), *refusal, context, previous));
        previous = refusal->code;
        // A negative maxErrors allows any number of refusals; maxErrors 0 stops at the first
        // refusal without committing, and maxErrors 2 stops at the third.
        if (maxErrors >= 0 && static_cast<int>(errors.size()) > maxErrors) {
            committed = false;
            break;
        }
    }
    errorCount = static_cast<int>(errors.size());
    Variant result = Answer(std::move(errors), committed);
    if (committed) {
        // The claim recorded the answer of a save without refused entries.
        if (!tokenKey.empty() && errorCount > 0)
            RecordApplyAnswer(company_, tokenKey, Variant::ArrayOf({result, errorCount}));
        // Set before Commit, so Apply treats a storage failure thrown by the commit itself as a
        // save whose outcome is unknown.
        commitSent_ = true;
        transaction.Commit();
    }
    return result;
}

Variant DeltaApplier::Answer(std::vector<Variant> errors, bool committed) {
    return Variant::ArrayOf({Variant::ArrayOf(std::move(errors)), Variant(committed)});
}

// A recorded answer is the pair [answer, errorCount] written by the claim or RecordApplyAnswer;
// any other shape counts as a storage failure.
Variant DeltaApplier::Answered(const Variant& answer, int& errorCount) {
    if (!answer.IsArray() || answer.ArrayItems().size() != 2)
        throw EStorageError("a recorded answer of another shape", 0);
    errorCount = answer.ArrayItems()[1].AsInteger();
    return answer.ArrayItems()[0];
}

std::optional<Refusal> DeltaApplier::ApplyEntry(const DeltaLayout& layout, const std::vector<Variant>& entry,
                                                std::string& context) {
    // The kind chooses the row that identifies the entry: new values for an insert, old values for
    // a modify or delete.
    if (entry.size() <= platform::wire::kEntryNewValues)
        throw ERequestRefused("invalid delta: an entry needs a kind, old and new values");
    const int kind = entry[platform::wire::kEntryKind].AsInteger();
    const bool inserting = kind == platform::ukInsert;
    const Variant& row = entry[inserting ? platform::wire::kEntryNewValues : platform::wire::kEntryOldValues];
    const std::vector<Variant> values = layout.Values(row);
    std::optional<Refusal> refusal = ApplyKind(layout, entry, kind, values);
    if (refusal) context = KeyText(table_, KeyOf(layout, values));
    return refusal;
}

std::optional<Refusal> DeltaApplier::ApplyKind(const DeltaLayout& layout, const std::vector<Variant>& entry,
                                               int kind, const std::vector<Variant>& values) {
    if (entry.size() > platform::wire::kEntryNested && !entry[platform::wire::kEntryNested].IsEmptyOrNull())
        return NestedNotSupported();
    switch (kind) {
        case platform::ukInsert:
            return Insert(layout, values);
        case platform::ukModify:
            return Modify(layout, values, layout.Values(entry[platform::wire::kEntryNewValues]));
        case platform::ukDelete:
            return Delete(layout, values);
        default:
            // An unknown kind throws, ending the whole Apply rather than refusing one entry.
            throw ERequestRefused("invalid delta: unknown update kind " + std::to_string(kind));
    }
}

std::optional<Refusal> DeltaApplier::Insert(const DeltaLayout& layout, const std::vector<Variant>& values) {
    if (!applicant_.rights.CanAdd()) return NoRight("新增");
    if (auto refusal = CheckFlag(values[layout.FlagPosition()])) return refusal;
    // Every column of the table in its order: the audit columns as the server stamps them, whatever
    // the delta holds or leaves out; the others as the client sent them (one it leaves out stays
    // NULL).
    std::vector<const ColumnDef*> written;
    std::vector<Variant> stored;
    std::string columns;
    std::string marks;
    for (size_t i = 0; i < table_.columns.size(); ++i) {
        const ColumnDef& column = table_.columns[i];
        const std::optional<size_t> position = layout.PositionOf(column);
        Variant value;
        // A column the delta lacks is left out of the INSERT, and the entry is refused when that
        // column is NOT NULL.
        if (insertedValues_[i]) {
            value = *insertedValues_[i];
        } else if (!position) {
            if (column.notNull) return RequiredMissing(column.name);
            continue;
        } else if (auto refusal = PrepareValue(column, values[*position], value)) {
            return refusal;
        }
        columns += (stored.empty() ? "" : ", ") + QuoteIdentifier(column.name);
        marks += stored.empty() ? "?" : ", ?";
        written.push_back(&column);
        stored.push_back(std::move(value));
    }
    // The delta carries every key column (DeltaLayout), so each was written.
    std::vector<Variant> key;
    // written is in table order, so the key is gathered by name to follow primaryKey order as
    // keyWhere_ binds it.
    for (const std::string& name : table_.primaryKey)
        for (size_t i = 0; i < written.size(); ++i)
            if (written[i]->name == name) key.push_back(stored[i]);
    // An existing row with the key is caught before the write, so the client gets that row's
    // values instead of an engine error.
    if (FindCheckedRow(key)) return KeyViolation(CurrentValues(layout, key));
    return Write("INSERT INTO " + QuoteIdentifier(table_.name) + " (" + columns + ") VALUES (" + marks + ")",
                 stored);
}

std::optional<Refusal> DeltaApplier::Modify(const DeltaLayout& layout, const std::vector<Variant>& oldValues,
                                            const std::vector<Variant>& newValues) {
    for (const Variant* flag : {&oldValues[layout.FlagPosition()], &newValues[layout.FlagPosition()]})
        if (auto refusal = CheckFlag(*flag)) return refusal;
    Row current;
    if (auto refusal = MatchRow(layout, oldValues, false, current)) return refusal;

    std::string assignments;
    std::vector<Variant> parameters;
    std::vector<Variant> newKey = KeyOf(layout, oldValues);
    bool keyAssigned = false;
    for (size_t i = 0; i < layout.Width(); ++i) {
        const ColumnDef& column = layout.Column(i);
        // An Empty new value means the column was not changed; FLAG never comes from the client
        // and is set to NextFlag below.
        if (newValues[i].IsEmpty() || i == layout.FlagPosition()) continue;
        // Who created the row decides who may change and delete it: no client rewrites it.
        if (IsCreationColumn(column.name)) {
            if (!SameText(current[layout.TableIndex(i)], newValues[i])) return ServerKept(column.name);
            continue;
        }
        if (IsAuditColumn(column.name)) continue;
        Variant stored;
        if (auto refusal = PrepareValue(column, newValues[i], stored)) return refusal;
        // A changed key column puts its prepared, normalised value into newKey, so the uniqueness
        // check tests what would be stored.
        for (size_t k = 0; k < layout.KeyPositions().size(); ++k)
            if (layout.KeyPositions()[k] == i) {
                newKey[k] = stored;
                keyAssigned = true;
            }
        assignments += QuoteIdentifier(column.name) + " = ?, ";
        parameters.push_back(std::move(stored));
    }
    // Comparing key texts skips the lookup when the key stays the same after normalisation, e.g.
    // NO sent as "A01 " for a row keyed A01.
    if (keyAssigned && KeyText(table_, newKey) != KeyText(table_, KeyOf(layout, oldValues)))
        if (FindCheckedRow(newKey)) return KeyViolation(CurrentValues(layout, newKey));
    assignments += modifiedAssignments_;
    parameters.insert(parameters.end(), modifiedValues_.begin(), modifiedValues_.end());

    // Parameters follow the placeholders: assignments, modified stamps, the new FLAG, the old key,
    // then the FLAG read under lock. If another writer changed FLAG since, nothing is updated and
    // Write reports the record as changed.
    const Variant& storedFlag = current[layout.TableIndex(layout.FlagPosition())];
    parameters.push_back(NextFlag(storedFlag));
    for (Variant& key : KeyOf(layout, oldValues)) parameters.push_back(std::move(key));
    parameters.push_back(storedFlag);
    // "IS ?" lets a row whose FLAG is Null match a Null parameter, which "= ?" would not.
    return Write("UPDATE " + QuoteIdentifier(table_.name) + " SET " + assignments + "\"FLAG\" = ?" +
                     keyWhere_ + " AND \"FLAG\" IS ?",
                 parameters);
}

std::optional<Refusal> DeltaApplier::PrepareValue(const ColumnDef& column, const Variant& value,
                                                  Variant& stored) const {
    // After the column checks, a list from ListedValues for this table and column, when there is
    // one, further restricts the stored value.
    if (auto refusal = IsKeyColumn(table_, column) ? PrepareKeyValue(column, value, stored)
                                                   : PrepareColumnValue(column, value, stored))
        return refusal;
    if (const auto listed = ListedValues(table_.name, column.name, applicant_.systemParameter))
        return CheckListedValue(column, stored, *listed);
    return std::nullopt;
}

std::optional<Refusal> DeltaApplier::Delete(const DeltaLayout& layout,
                                            const std::vector<Variant>& oldValues) {
    if (auto refusal = CheckFlag(oldValues[layout.FlagPosition()])) return refusal;
    Row current;
    if (auto refusal = MatchRow(layout, oldValues, true, current)) return refusal;
    std::vector<Variant> parameters = KeyOf(layout, oldValues);
    // Binds the FLAG read under lock, which MatchRow has already found equal to the client's.
    parameters.push_back(current[layout.TableIndex(layout.FlagPosition())]);
    return Write("DELETE FROM " + QuoteIdentifier(table_.name) + keyWhere_ + " AND \"FLAG\" IS ?",
                 parameters);
}

// The row is sized to the whole table with only the checked columns filled, so callers index it by
// table position; nullopt means no row has the key.
std::optional<Row> DeltaApplier::FindCheckedRow(const std::vector<Variant>& key) {
    Statement& select = Compiled(selectCheckedByKey_);
    BindAll(select, key);
    std::optional<Row> row;
    if (select.Step()) {
        row.emplace(table_.columns.size());
        for (size_t i = 0; i < checkedColumns_.size(); ++i)
            (*row)[checkedColumns_[i]] = select.Column(static_cast<int>(i));
    }
    select.Reset();
    return row;
}

Variant DeltaApplier::CurrentValues(const DeltaLayout& layout, const std::vector<Variant>& key) {
    Statement& select = Compiled(selectByKey_);
    BindAll(select, key);
    std::vector<Variant> values;
    if (select.Step())
        for (size_t i = 0; i < layout.Width(); ++i)
            values.push_back(
                WireValue(layout.Column(i), select.Column(static_cast<int>(layout.TableIndex(i)))));
    select.Reset();
    // Empty when the row is gone; otherwise the row in the delta's column order, as WireValue
    // converts it.
    return values.empty() ? Variant() : Variant::ArrayOf(std::move(values));
}

Statement& DeltaApplier::Compiled(const std::string& sql) {
    // Each distinct INSERT or UPDATE column set is compiled once and reused for later entries of
    // this applier.
    std::unique_ptr<Statement>& statement = statements_[sql];
    if (!statement) statement = company_.Prepare(sql);
    return *statement;
}

std::optional<Refusal> DeltaApplier::MatchRow(const DeltaLayout& layout,
                                              const std::vector<Variant>& oldValues, bool deleting,
                                              Row& current) {
    std::optional<Row> found = FindCheckedRow(KeyOf(layout, oldValues));
    if (!found) return RecordNotFound();
    current = std::move(*found);
    const RowOwner owner = OwnerOfRow(table_, current, applicant_.userId, applicant_.groupList);
    if (deleting ? !applicant_.rights.CanDelete(owner) : !applicant_.rights.CanEdit(owner))
        return NoRight(deleting ? "删除" : "修改");
    if (!SameFlag(current[layout.TableIndex(layout.FlagPosition())], oldValues[layout.FlagPosition()]))
        return RecordChanged(CurrentValues(layout, KeyOf(layout, oldValues)));
    return std::nullopt;
}

std::optional<Refusal> DeltaApplier::Write(const std::string& sql, const std::vector<Variant>& parameters) {
    Statement& write = Compiled(sql);
    try {
        BindAll(write, parameters);
        // Stepping to the end drains any result rows; the statement is reset on success and on
        // failure so its cached copy can be bound again.
        while (write.Step()) {
        }
        write.Reset();
    } catch (const EStorageError& failure) {
        write.Reset();
        // Some failures end the whole transaction; then nothing of this call may look applied.
        if (!company_.InTransaction()) throw;
        return RefusedByDatabase(failure.Message());
    }
    // The key and FLAG were matched inside this write transaction, so only a row that vanished
    // under another writer's hands can be missed here.
    if (company_.ChangedRows() != 1) return RecordChanged({});
    return std::nullopt;
}

}  // namespace server
