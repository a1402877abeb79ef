#pragma once
// Internal to the memory provider: one table, its rows sorted by key, and the cursor that reads it
// packet by packet under the last data request.

#include "platform/core/Variant.h"
#include "platform/db/FieldDefs.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using MemoryRow = std::vector<Variant>;

class MemoryTable {
  public:
    MemoryTable(std::vector<TFieldDef> defs, const std::vector<std::string>& keyFields);

    const std::vector<TFieldDef>& Defs() const { return defs_; }
    std::vector<MemoryRow>& Rows() { return rows_; }
    /// Column of that name (ignoring case, a "table." prefix dropped); -1 when none.
    int ColumnIndex(std::string_view name) const;
    /// The key values of a row, in key order.
    std::vector<Variant> KeyOf(const MemoryRow& row) const;
    /// "MR001=1, MR002=A01": how errors name a key.
    std::string KeyText(const std::vector<Variant>& key) const;
    /// Position of the row with that key in `rows` (sorted by key), if any.
    std::optional<size_t> Find(const std::vector<MemoryRow>& rows, const std::vector<Variant>& key) const;
    /// Inserts a row at its key's place; false when the key is taken.
    bool InsertSorted(std::vector<MemoryRow>& rows, MemoryRow row) const;

    /// The data request for the next reset: [condition, order].
    void SetRequest(const Variant& request) { request_ = request; }
    /// Starts reading under the current request; EOleError for a condition or order it cannot read.
    void Reset();
    bool CursorOpen() const { return cursorOpen_; }
    /// The next row the cursor reads; nullopt at the end.
    std::optional<size_t> NextRow();
    /// Whether another row would follow.
    bool HasMore();

    /// The previous refusal code of a key (0 when none), remembering the new one.
    int SwapErrorCode(const std::string& keyText, int code);

  private:
    int CompareKeys(const std::vector<Variant>& a, const std::vector<Variant>& b) const;

    std::vector<TFieldDef> defs_;
    std::vector<size_t> keyColumns_;
    std::vector<MemoryRow> rows_;
    std::map<std::string, int> lastErrors_;

    Variant request_;
    bool cursorOpen_ = false;
    std::function<bool(const MemoryRow&)> filter_;
    std::optional<std::vector<size_t>> ordered_;  // set when the order is not the key order
    size_t position_ = 0;
};

}  // namespace platform
