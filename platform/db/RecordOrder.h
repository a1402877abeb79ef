#pragma once
// The order of an index: key columns, each ascending or descending and optionally ignoring case.
// Nulls come first in ascending order. Sorting is stable, so records with equal keys keep their
// natural order.

#include "platform/core/Variant.h"
#include "platform/db/DbTypes.h"
#include "platform/db/RecordTable.h"

#include <span>
#include <vector>

namespace platform {

/// Kept values of one column: negative, zero or positive; Null before everything.
int CompareStoredValues(const Variant& a, const Variant& b, bool caseInsensitive);

class RecordOrder {
  public:
    struct Key {
        size_t slot;
        TFieldType type = ftUnknown;
        bool descending = false;
        bool caseInsensitive = false;
    };

    explicit RecordOrder(std::vector<Key> keys) : keys_(std::move(keys)) {}

    const std::vector<Key>& Keys() const { return keys_; }
    int Compare(const Record& a, const Record& b) const;
    /// Compares the first key.size() key columns of the record with `key` (kept values).
    int CompareKey(const Record& record, std::span<const Variant> key) const;
    void Sort(std::vector<Record*>& view) const;
    /// Where a record goes in a sorted view: after the records with an equal key.
    size_t InsertPosition(const std::vector<Record*>& view, const Record& record) const;
    /// The first position whose record's key is not below `key`.
    size_t LowerBound(const std::vector<Record*>& view, std::span<const Variant> key) const;

  private:
    std::vector<Key> keys_;
};

}  // namespace platform
