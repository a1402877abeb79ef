/*
 * Compares and orders records by an index's key columns. CompareStoredValues ranks kept values:
 * Nulls first, then ANSI texts compared in place, then Variant comparison. RecordOrder applies it
 * key by key, with the sign flipped for descending keys, to sort views stably and to search sorted
 * views by binary search. InsertPosition and LowerBound work only on views already sorted by the
 * same order.
 */
#include "platform/db/RecordOrder.h"

#include "platform/core/AnsiString.h"

#include <algorithm>

namespace platform {
namespace {

const Variant& ValueAt(const Record& record, size_t slot) {
    static const Variant null = Variant::Null();
    // A slot past the record's values reads as Null, so a shorter record sorts like one with Nulls
    // there.
    return slot < record.values.size() ? record.values[slot] : null;
}

int Directed(int result, bool descending) {
    return descending ? -result : result;
}

/// Kept ANSI texts, read in place: AsString would copy both sides at every step of a search or sort.
int CompareKeptTexts(std::string_view x, std::string_view y, bool caseInsensitive) {
    const int result = caseInsensitive ? CompareText(x, y) : x.compare(y);
    // Whatever magnitude CompareText or compare returns is reduced to -1, 0 or 1. For example, 7
    // becomes 1.
    return (result > 0) - (result < 0);
}

/// CompareStoredValues with the usual key, two ANSI texts, handled without a call.
int CompareKeptValues(const Variant& a, const Variant& b, bool caseInsensitive) {
    if (a.Type() == varString && b.Type() == varString)
        return CompareKeptTexts(a.AnsiTextView(), b.AnsiTextView(), caseInsensitive);
    return CompareStoredValues(a, b, caseInsensitive);
}

}  // namespace

int CompareStoredValues(const Variant& a, const Variant& b, bool caseInsensitive) {
    const bool aNull = a.IsEmptyOrNull();
    const bool bNull = b.IsEmptyOrNull();
    // Two Nulls are equal; one Null ranks below any value, so Nulls come first before the sign is
    // flipped for descending keys.
    if (aNull || bNull) return aNull == bNull ? 0 : (aNull ? -1 : 1);
    if (a.Type() == varString && b.Type() == varString)
        return CompareKeptTexts(a.AnsiTextView(), b.AnsiTextView(), caseInsensitive);
    if (caseInsensitive && a.IsString() && b.IsString())
        return CompareStoredValues(a.AsString(), b.AsString(), true);
    const std::partial_ordering order = a.Compare(b);
    // Unordered results are neither below nor above zero, so they count as equal.
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int RecordOrder::Compare(const Record& a, const Record& b) const {
    // The first key column that differs decides the result; later columns only break ties.
    for (const Key& key : keys_)
        if (const int result =
                CompareKeptValues(ValueAt(a, key.slot), ValueAt(b, key.slot), key.caseInsensitive))
            return Directed(result, key.descending);
    return 0;
}

int RecordOrder::CompareKey(const Record& record, std::span<const Variant> key) const {
    // A key shorter than the index compares as a prefix. A one-value key against a two-column
    // index checks only the first column.
    const size_t count = std::min(key.size(), keys_.size());
    for (size_t i = 0; i < count; ++i)
        if (const int result =
                CompareKeptValues(ValueAt(record, keys_[i].slot), key[i], keys_[i].caseInsensitive))
            return Directed(result, keys_[i].descending);
    return 0;
}

void RecordOrder::Sort(std::vector<Record*>& view) const {
    // stable_sort keeps records with equal keys in their incoming order.
    std::stable_sort(view.begin(), view.end(),
                     [this](const Record* a, const Record* b) { return Compare(*a, *b) < 0; });
}

size_t RecordOrder::InsertPosition(const std::vector<Record*>& view, const Record& record) const {
    const auto at =
        std::upper_bound(view.begin(), view.end(), &record,
                         [this](const Record* a, const Record* b) { return Compare(*a, *b) < 0; });
    return static_cast<size_t>(at - view.begin());
}

size_t RecordOrder::LowerBound(const std::vector<Record*>& view, std::span<const Variant> key) const {
    // With a prefix key, this finds the first record of the range that matches the prefix.
    const auto at = std::lower_bound(
        view.begin(), view.end(), key,
        [this](const Record* record, std::span<const Variant> k) { return CompareKey(*record, k) < 0; });
    return static_cast<size_t>(at - view.begin());
}

}  // namespace platform
