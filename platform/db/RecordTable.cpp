/*
 * Keeps a dataset's records and their change log. A record's status and its saved original values
 * show whether it was inserted, modified or deleted. ownChanges_ counts records of this table that
 * are not unmodified and must change with every status change. Nested tables are held in each
 * record's nested slots, and change counts, merges and cancels reach into them.
 */
#include "platform/db/RecordTable.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>

namespace platform {
namespace {

uint64_t NextRecordId() {
    static std::atomic<uint64_t> next{1};
    // Only uniqueness matters, so relaxed ordering is enough. The counter starts at 1, so no
    // record made by NewRecord gets the default id 0.
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

bool Record::HasChanges() const {
    if (status != usUnmodified) return true;
    // Checks nested tables recursively and skips null slots.
    return std::any_of(nested.begin(), nested.end(),
                       [](const auto& table) { return table && table->HasChanges(); });
}

std::unique_ptr<Record> RecordTable::NewRecord(std::vector<Variant> values) const {
    auto record = std::make_unique<Record>();
    record->values = std::move(values);
    record->id = NextRecordId();
    record->nested.reserve(nestedColumns_);
    // Every nested slot starts null; DecodeRows fills them for fetched rows.
    for (size_t i = 0; i < nestedColumns_; ++i) record->nested.push_back(nullptr);
    return record;
}

Record* RecordTable::AddFetched(std::unique_ptr<Record> record) {
    record->status = usUnmodified;
    records_.push_back(std::move(record));
    return records_.back().get();
}

Record* RecordTable::AddInserted(std::unique_ptr<Record> record, const Record* before) {
    record->status = usInserted;
    // An inserted record has no server values, so nothing is kept to restore.
    record->original.reset();
    ++ownChanges_;
    auto at = records_.end();
    if (before)
        at = std::find_if(records_.begin(), records_.end(), [&](const auto& r) { return r.get() == before; });
    return records_.insert(at, std::move(record))->get();
}

void RecordTable::Modify(Record& record, std::vector<Variant> values) {
    // Only the first change saves the original values and is counted; later edits keep that
    // original, so Revert goes back to the fetched values.
    if (record.status == usUnmodified) {
        record.original = std::make_unique<std::vector<Variant>>(std::move(record.values));
        record.status = usModified;
        ++ownChanges_;
    }
    record.values = std::move(values);
}

bool RecordTable::Delete(Record& record) {
    switch (record.status) {
        case usInserted:
            --ownChanges_;
            // The record is destroyed here, so callers must not use the reference after a true
            // return.
            Remove(record);
            return true;
        case usUnmodified:
            // A copy, not a move, because a deleted record keeps its current values until the
            // change is applied.
            record.original = std::make_unique<std::vector<Variant>>(record.values);
            ++ownChanges_;
            break;
        // Modified records already hold their original and are already counted, so deleting them
        // adds nothing to ownChanges_.
        case usModified:
        case usDeleted:
            break;
    }
    record.status = usDeleted;
    return false;
}

int RecordTable::ChangeCount() const {
    // Without dataset columns, the counter is the answer. Otherwise records are scanned, because a
    // record with changes only in its nested tables also counts.
    if (nestedColumns_ == 0) return ownChanges_;
    return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                          [](const auto& record) { return record->HasChanges(); }));
}

bool RecordTable::HasChanges() const {
    return ChangeCount() > 0;
}

void RecordTable::MergeChangeLog() {
    std::erase_if(records_, [](const auto& record) { return record->status == usDeleted; });
    for (auto& record : records_) {
        record->status = usUnmodified;
        record->original.reset();
        for (auto& table : record->nested)
            if (table) table->MergeChangeLog();
    }
    ownChanges_ = 0;
}

void RecordTable::CancelUpdates() {
    // Inserted records are removed first, so they never reach the restore loop below.
    std::erase_if(records_, [](const auto& record) { return record->status == usInserted; });
    for (auto& record : records_) {
        if (record->original) record->values = std::move(*record->original);
        record->original.reset();
        record->status = usUnmodified;
        for (auto& table : record->nested)
            if (table) table->CancelUpdates();
    }
    ownChanges_ = 0;
}

void RecordTable::Commit(std::span<Record* const> records) {
    // Deleted records are collected first and erased in one pass after the loop.
    std::unordered_set<const Record*> gone;
    for (Record* record : records) {
        // Unmodified records were never counted, so they are skipped and the counter stays in
        // step.
        if (record->status == usUnmodified) continue;
        --ownChanges_;
        if (record->status == usDeleted) {
            gone.insert(record);
            continue;
        }
        record->status = usUnmodified;
        record->original.reset();
    }
    if (!gone.empty())
        std::erase_if(records_, [&](const auto& record) { return gone.count(record.get()) != 0; });
}

void RecordTable::Revert(Record& record) {
    if (record.status == usUnmodified) return;
    --ownChanges_;
    if (record.status == usInserted) {
        Remove(record);
        return;
    }
    // Reached only for modified or deleted records, which always hold an original.
    record.values = std::move(*record.original);
    record.original.reset();
    record.status = usUnmodified;
}

void RecordTable::Rebase(Record& record, const std::vector<Variant>& serverValues, bool replaceCurrent) {
    if (!replaceCurrent) {
        // Unmodified and inserted records keep no original, so only modified and deleted ones take
        // the server's values as their new base.
        if (record.status != usUnmodified && record.status != usInserted)
            record.original = std::make_unique<std::vector<Variant>>(serverValues);
        return;
    }
    // The record stops being a change, so it leaves the count.
    if (record.status != usUnmodified) --ownChanges_;
    record.values = serverValues;
    record.original.reset();
    record.status = usUnmodified;
}

void RecordTable::Clear() {
    records_.clear();
    ownChanges_ = 0;
}

void RecordTable::Remove(const Record& record) {
    std::erase_if(records_, [&](const auto& r) { return r.get() == &record; });
}

}  // namespace platform
