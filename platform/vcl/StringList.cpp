/*
 * Implements the string list over a vector of text-and-object items. Every change is bracketed by
 * Changing and Changed, which fire OnChanging and OnChange only while no update is open;
 * SetUpdateState fires them once when an update begins and once when it ends. With Sorted on, Add
 * finds its place by Find's binary search, while InsertObject and Put are refused.
 */
#include "platform/vcl/StringList.h"

#include "platform/vcl/ListIndex.h"
#include "platform/vcl/PropertyBuilder.h"

#include <algorithm>

namespace platform {
namespace {

[[noreturn]] void RaiseSortedListError() {
    throw EStringListError("Operation not allowed on sorted list");
}

}  // namespace

QVR_PUBLISHED(TStringList, p) {}

// An unsorted list appends at Count(). On a sorted list, Find sets the index to the first equal
// line or the insertion point, so under dupAccept adding "b" to [a, b, c] inserts it at 1, ahead
// of the existing "b".
int TStringList::AddObject(const std::string& text, TObject* object) {
    int index = Count();
    if (sorted_ && Find(text, index)) {
        if (duplicates_ == dupIgnore) return index;
        if (duplicates_ == dupError) throw EStringListError("String list does not allow duplicates");
    }
    InsertItem(index, text, object);
    return index;
}

void TStringList::InsertObject(int index, const std::string& text, TObject* object) {
    if (sorted_) RaiseSortedListError();
    // Count() itself is accepted for appending without going through CheckListIndex.
    if (index != Count()) CheckListIndex(index, Count());
    InsertItem(index, text, object);
}

void TStringList::Delete(int index) {
    CheckListIndex(index, Count());
    Changing();
    items_.erase(items_.begin() + index);
    Changed();
}

void TStringList::Clear() {
    if (items_.empty()) return;
    Changing();
    items_.clear();
    Changed();
}

int TStringList::IndexOf(std::string_view text) const {
    if (!sorted_) return TStrings::IndexOf(text);
    int index = 0;
    return Find(text, index) ? index : -1;
}

// Sort runs while sorted_ is still false, because Sort returns at once on a list already marked
// sorted.
void TStringList::SetSorted(bool sorted) {
    if (sorted == sorted_) return;
    if (sorted) Sort();
    sorted_ = sorted;
}

// stable_sort keeps lines that compare equal in their previous order; the early return relies on
// sorted_ rather than checking the order.
void TStringList::Sort() {
    if (sorted_ || items_.size() < 2) return;
    Changing();
    std::stable_sort(items_.begin(), items_.end(),
                     [this](const Item& a, const Item& b) { return CompareStrings(a.text, b.text) < 0; });
    Changed();
}

// The lower_bound search needs the items in CompareStrings order; on an unsorted list `index` is
// still set, but the result has no meaning.
bool TStringList::Find(std::string_view text, int& index) const {
    const auto position = std::lower_bound(
        items_.begin(), items_.end(), text,
        [this](const Item& item, std::string_view key) { return CompareStrings(item.text, key) < 0; });
    index = static_cast<int>(position - items_.begin());
    return position != items_.end() && CompareStrings(position->text, text) == 0;
}

std::string TStringList::Get(int index) const {
    CheckListIndex(index, Count());
    return items_[index].text;
}

void TStringList::Put(int index, const std::string& text) {
    if (sorted_) RaiseSortedListError();
    CheckListIndex(index, Count());
    Changing();
    items_[index].text = text;
    Changed();
}

TObject* TStringList::GetObject(int index) const {
    CheckListIndex(index, Count());
    return items_[index].object;
}

void TStringList::PutObject(int index, TObject* object) {
    CheckListIndex(index, Count());
    Changing();
    items_[index].object = object;
    Changed();
}

void TStringList::SetUpdateState(bool updating) {
    if (updating)
        Changing();
    else
        Changed();
}

void TStringList::Changing() {
    if (UpdateCount() == 0) OnChanging(this);
}

void TStringList::Changed() {
    if (UpdateCount() == 0) OnChange(this);
}

void TStringList::InsertItem(int index, const std::string& text, TObject* object) {
    Changing();
    items_.insert(items_.begin() + index, Item{text, object});
    Changed();
}

}  // namespace platform
