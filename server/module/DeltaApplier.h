#pragma once
// Applying a client's delta to an ERP table (one with the audit columns) in one transaction. A
// modified or deleted row is matched on its key and on the FLAG the client read, so a row another
// user saved meanwhile is refused instead of overwritten; each save moves FLAG on by one (modulo
// 1000) whatever the client sent. Only columns of the table are written, every value bound as a
// parameter, and each entry is checked against the user's rights on the row as the server holds it.
// The server holds its own rules whatever a client sends: it stamps the audit columns itself and
// refuses a change of who created a row, stores key codes normalised and never blank, and refuses
// values the table cannot hold (too long, not in a column's list of codes) instead of cutting them.

#include "platform/core/Variant.h"
#include "server/module/AuditValues.h"
#include "server/module/ProgramRights.h"
#include "server/module/Refusals.h"
#include "server/module/ValueLists.h"
#include "server/storage/Query.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class Database;
class DeltaLayout;
class Statement;
struct ColumnDef;
struct TableDef;

/// Who applies: the rights each entry is checked against, and what the audit columns record.
struct Applicant {
    ProgramRights rights;
    std::string userId;
    /// The quoted group list of SvrData, which tells rows of the user's group.
    std::string groupList;
    std::string companyId;
    /// The program the user connected for: with user and company it owns the save's token.
    std::string programId;
    /// The user's own group (USR_GROUP of SvrData).
    std::string userGroup;
    /// The company's system parameters, for the lists of codes a column takes.
    SystemParameterReader systemParameter;
};

class DeltaApplier {
  public:
    /// `previousCodes` keeps the last refusal code per row key between calls.
    DeltaApplier(Database& company, const TableDef& table, Applicant applicant,
                 std::map<std::string, int>& previousCodes);
    ~DeltaApplier();
    DeltaApplier(const DeltaApplier&) = delete;
    DeltaApplier& operator=(const DeltaApplier&) = delete;

    /// Applies the entries in order; a refused entry is reported and skipped. When more than
    /// `maxErrors` entries are refused (-1: no limit) everything is rolled back. Sets `errorCount`
    /// and answers [errors, committed]. Raises ERequestRefused, changing nothing, for a malformed
    /// delta; a storage failure that ends the transaction raises too, after rolling back.
    /// With a `token` (ApplyTokens.h) a save the same user kept under it for the same company and
    /// program is answered as it was then and not applied again.
    platform::Variant Apply(const platform::Variant& delta, int maxErrors, int& errorCount,
                            std::string_view token = {});

  private:
    /// `tokenKey` is the token's key for the applicant (TokenKey), empty without a token.
    platform::Variant ApplyInTransaction(const DeltaLayout& layout, int maxErrors, int& errorCount,
                                         std::string_view tokenKey);
    /// A save's answer: [errors, committed].
    static platform::Variant Answer(std::vector<platform::Variant> errors, bool committed);
    /// The result of a recorded answer [result, errorCount].
    static platform::Variant Answered(const platform::Variant& answer, int& errorCount);
    /// Sets `context` (the entry's key as text) only when the entry is refused.
    std::optional<Refusal> ApplyEntry(const DeltaLayout& layout, const std::vector<platform::Variant>& entry,
                                      std::string& context);
    std::optional<Refusal> ApplyKind(const DeltaLayout& layout, const std::vector<platform::Variant>& entry,
                                     int kind, const std::vector<platform::Variant>& values);
    std::optional<Refusal> Insert(const DeltaLayout& layout, const std::vector<platform::Variant>& values);
    std::optional<Refusal> Modify(const DeltaLayout& layout, const std::vector<platform::Variant>& oldValues,
                                  const std::vector<platform::Variant>& newValues);
    std::optional<Refusal> Delete(const DeltaLayout& layout, const std::vector<platform::Variant>& oldValues);
    /// A client's value for a column that is not an audit column, as the table stores it.
    std::optional<Refusal> PrepareValue(const ColumnDef& column, const platform::Variant& value,
                                        platform::Variant& stored) const;

    /// The checked columns (FLAG and the creation columns) of the stored row with that key, in
    /// table order and at their table positions; the other columns are Empty. Locks the row where
    /// the engine locks rows.
    std::optional<Row> FindCheckedRow(const std::vector<platform::Variant>& key);
    /// The stored row with that key in the delta's columns and wire form, for a refusal; Empty when
    /// there is none.
    platform::Variant CurrentValues(const DeltaLayout& layout, const std::vector<platform::Variant>& key);
    /// The stored row matching the client's old values (its checked columns, FindCheckedRow):
    /// refusals for a missing row, a change the user has no right to, or another FLAG.
    std::optional<Refusal> MatchRow(const DeltaLayout& layout,
                                    const std::vector<platform::Variant>& oldValues, bool deleting,
                                    Row& current);
    /// The statement of that text, compiled once per apply: a delta repeats the same few.
    Statement& Compiled(const std::string& sql);
    /// Runs a write of one entry; an engine refusal becomes the entry's refusal while the
    /// transaction lives on.
    std::optional<Refusal> Write(const std::string& sql, const std::vector<platform::Variant>& parameters);

    Database& company_;
    const TableDef& table_;
    Applicant applicant_;
    AuditStamp stamp_;
    std::map<std::string, int>& previousCodes_;
    /// Whether the save's COMMIT went out: a failure after it leaves the outcome to be learnt.
    bool commitSent_ = false;
    std::string keyWhere_;
    /// The checked columns of a row by its key, and every column.
    std::string selectCheckedByKey_;
    std::string selectByKey_;
    /// Table positions of the columns selectCheckedByKey_ reads.
    std::vector<size_t> checkedColumns_;
    /// "MODIFIER = ?, MODI_DATE = ?, " for the table's columns a change stamps, and their values.
    std::string modifiedAssignments_;
    std::vector<platform::Variant> modifiedValues_;
    /// By table position, what an insert writes into each audit column; nullopt for the others.
    std::vector<std::optional<platform::Variant>> insertedValues_;
    std::map<std::string, std::unique_ptr<Statement>> statements_;
};

}  // namespace server
