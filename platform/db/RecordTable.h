#pragma once
// The rows of a dataset in memory with their change log. Each record keeps its current values and,
// once changed, the values it had when it was fetched (or last applied), so that a delta can be built,
// changes undone and refused rows retried. Deleted records stay (hidden) until the change is applied
// or undone. Records of a table with dataset columns own one nested table per such column.

#include "platform/core/Variant.h"
#include "platform/db/DbTypes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform {

class RecordTable;

struct Record {
    /// One value per column of the table (calculated columns included).
    std::vector<Variant> values;
    /// The values before the first unapplied change; set for modified and deleted records.
    std::unique_ptr<std::vector<Variant>> original;
    /// The nested tables, one per dataset column, in column order.
    std::vector<std::unique_ptr<RecordTable>> nested;
    TUpdateStatus status = usUnmodified;
    /// Unique in the process; bookmarks name records by it.
    uint64_t id = 0;

    /// The values the server knows: the original ones when changed, else the current ones.
    const std::vector<Variant>& ServerValues() const { return original ? *original : values; }
    /// The record or one of its nested tables has unapplied changes.
    bool HasChanges() const;
};

class RecordTable {
  public:
    explicit RecordTable(size_t nestedColumns = 0) : nestedColumns_(nestedColumns) {}

    /// All records in their natural order (as fetched, inserted ones where they were inserted),
    /// deleted ones included.
    const std::vector<std::unique_ptr<Record>>& Records() const { return records_; }

    /// A new record (with empty nested tables) that belongs to no table yet.
    std::unique_ptr<Record> NewRecord(std::vector<Variant> values) const;
    /// Adds a fetched record at the end.
    Record* AddFetched(std::unique_ptr<Record> record);
    /// Adds a record the user inserted, before `before` (at the end when nullptr).
    Record* AddInserted(std::unique_ptr<Record> record, const Record* before);
    /// Replaces a record's values, keeping the values it had before its first unapplied change.
    void Modify(Record& record, std::vector<Variant> values);
    /// Marks a record deleted; an inserted record leaves the table at once. True when it left.
    bool Delete(Record& record);

    /// Records with unapplied changes of their own or in their nested tables.
    int ChangeCount() const;
    bool HasChanges() const;
    /// Accepts every change: deleted records leave, the others forget their original values.
    void MergeChangeLog();
    /// Undoes every change: inserted records leave, the others get their original values back.
    void CancelUpdates();
    /// Accepts the changes of the given records (not of their nested tables) in one pass.
    void Commit(std::span<Record* const> records);
    /// Undoes the change of one record (not of its nested tables).
    void Revert(Record& record);
    /// Makes the server's values the record's base: `values` become the original ones of a changed
    /// record, or (`replaceCurrent`) its current and only ones.
    void Rebase(Record& record, const std::vector<Variant>& serverValues, bool replaceCurrent);
    /// Removes every record.
    void Clear();

  private:
    void Remove(const Record& record);

    size_t nestedColumns_;
    std::vector<std::unique_ptr<Record>> records_;
    int ownChanges_ = 0;  // records whose status is not usUnmodified
};

}  // namespace platform
