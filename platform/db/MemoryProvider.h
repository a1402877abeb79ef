#pragma once
// An application server object that serves providers over in-memory tables with a key, speaking the
// provider protocol (AS_DataRequest, AS_GetRecords, AS_ApplyUpdates). Tests, benchmarks and the
// server's own tests use it; it keeps rows in wire form, sorted by key.
//
// Data requests: [condition, order]. The condition is empty (every row), "1=2" (no row) or terms
// `[table.]COLUMN = literal` joined by "and" (literals: 'text' with doubled quotes, or numbers); the
// order is a comma list of columns, each optionally followed by DESC (default: key order). Anything
// else makes AS_GetRecords raise EOleError "Unsupported condition".
//
// Applying: inserts refuse an existing key; modifications and deletions find their row by the key of
// the old values and refuse a missing row; a modification also refuses when a column it changes no
// longer holds the old value (changed by another user). Refusals carry the codes below and the
// previous code of the same key. Beyond maxErrors refusals nothing is kept. Nested changes are refused.

#include "platform/automation/Dispatch.h"
#include "platform/db/FieldDefs.h"

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

class MemoryTable;

class MemoryProvider : public AutomationObject {
  public:
    /// Error codes of refused rows.
    static constexpr int kKeyViolation = 1;
    static constexpr int kRecordNotFound = 2;
    static constexpr int kRecordChanged = 3;
    static constexpr int kRequiredMissing = 4;
    static constexpr int kNestedNotSupported = 5;

    explicit MemoryProvider(std::string className = "MemoryProvider");
    ~MemoryProvider() override;

    /// A provider of that name over a new empty table; `keyFields` name its key columns.
    void AddTable(const std::string& provider, std::vector<TFieldDef> defs,
                  std::vector<std::string> keyFields);
    /// Adds a row (wire values in column order); EOleError for a duplicate key.
    void AddRow(const std::string& provider, std::vector<Variant> values);
    /// The rows in key order, as wire values.
    const std::vector<std::vector<Variant>>& Rows(const std::string& provider) const;
    /// Changes one value of the row with that key behind the clients' backs (another user's edit).
    void SetValue(const std::string& provider, const std::vector<Variant>& key, const std::string& column,
                  const Variant& value);

    /// The next AS_GetRecords raises EOleError after reading `rows` rows of its packet.
    void FailNextGetRecords(int rows) { failGetRecordsAfter_ = rows; }
    /// The next AS_ApplyUpdates raises EOleError after applying `entries` entries, keeping nothing.
    void FailNextApply(int entries) { failApplyAfter_ = entries; }

  private:
    MemoryTable& Find(const std::string& provider) const;
    Variant DataRequest(std::span<Variant> args);
    Variant GetRecords(std::span<Variant> args);
    Variant ApplyUpdates(std::span<Variant> args);

    std::map<std::string, std::unique_ptr<MemoryTable>> tables_;  // by upper-case provider name
    int failGetRecordsAfter_ = -1;
    int failApplyAfter_ = -1;
};

}  // namespace platform
