/*
 * Items register themselves: the item constructor calls InsertItem, which appends, links and
 * numbers the item, and the item destructor leaves through SetCollection(nullptr) and RemoveItem.
 * The collection owns its items and frees them with delete. Every change reaches the overridable
 * Update through Changed or ItemChanged, and both stay silent while updateCount_ is above zero.
 */
#include "platform/vcl/Collection.h"

#include "platform/vcl/ListIndex.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/ScopedUpdate.h"

#include <algorithm>

namespace platform {

QVR_PUBLISHED(TCollectionItem, p) {}

TCollectionItem::TCollectionItem(TCollection* collection) {
    // Silently: the rest of the item is not built yet, so nobody may look at it now. Add() reports
    // the new item once it is complete.
    if (collection) collection->InsertItem(this);
}

TCollectionItem::~TCollectionItem() {
    // Leaving unlinks the item and reports the removal, since RemoveItem calls Changed, so
    // deleting an item is enough to take it out of its collection.
    SetCollection(nullptr);
}

void TCollectionItem::SetCollection(TCollection* collection) {
    if (collection == collection_) return;
    if (collection_) collection_->RemoveItem(this);
    if (!collection) return;
    collection->InsertItem(this);
    // Only the receiving collection is told here; the old one already heard of the change from
    // RemoveItem.
    collection->Changed();
}

int TCollectionItem::Index() const {
    if (!collection_) return -1;
    const auto& items = collection_->items_;
    // A linear search, so Index costs time in proportion to Count.
    return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int index) {
    if (collection_) collection_->MoveItem(this, index);
}

std::string TCollectionItem::DisplayName() const {
    return ClassName();
}

void TCollectionItem::Changed(bool allItems) {
    if (collection_) collection_->ItemChanged(allItems ? nullptr : this);
}

QVR_PUBLISHED(TCollection, p) {}

TCollection::TCollection(const ClassInfo& itemClass, TPersistent* owner)
    : itemClass_(itemClass), owner_(owner) {}

TCollection::~TCollection() {
    // Freeing the items is no change anybody needs to hear of.
    updateCount_ = 1;
    Clear();
}

TCollectionItem* TCollection::Items(int index) const {
    CheckListIndex(index, Count());
    return items_[index];
}

TCollectionItem* TCollection::Add() {
    // CreateItem raises EInvalidOperation when the item class has no item factory. The item's
    // constructor inserts it silently, and this Changed reports it once it is fully built.
    TCollectionItem* item = itemClass_.CreateItem(this);
    Changed();
    return item;
}

TCollectionItem* TCollection::Insert(int index) {
    // Appends and then moves the item: with 3 items, Insert(1) creates the new item at 3 and moves
    // it to 1, and the old item 1 becomes 2.
    TCollectionItem* item = Add();
    item->SetIndex(index);
    return item;
}

void TCollection::Delete(int index) {
    // Items checks the index, and the item's destructor removes it from items_.
    delete Items(index);
}

void TCollection::Clear() {
    if (items_.empty()) return;
    ScopedUpdate<TCollection> update(*this);
    while (!items_.empty()) delete items_.back();
}

TCollectionItem* TCollection::FindItemID(int id) const {
    for (TCollectionItem* item : items_)
        if (item->id_ == id) return item;
    return nullptr;
}

void TCollection::BeginUpdate() {
    ++updateCount_;
}

void TCollection::EndUpdate() {
    --updateCount_;
    // Changed stays silent until the count is back at zero, so nested pairs produce one Update.
    Changed();
}

void TCollection::Assign(const TPersistent& source) {
    const auto* collection = dynamic_cast<const TCollection*>(&source);
    if (!collection) {
        TPersistent::Assign(source);
        return;
    }
    // Assigning a collection to itself would clear the source while reading it.
    if (collection == this) return;
    ScopedUpdate<TCollection> update(*this);
    Clear();
    // Copies are created from this collection's ItemClass, not the source's, and each copy takes
    // its values through its own Assign.
    for (const TCollectionItem* item : collection->items_) Add()->Assign(*item);
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Changed() {
    if (updateCount_ == 0) Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* item) {
    items_.push_back(item);
    item->collection_ = this;
    // nextId_ only grows, so an item moved out and back in gets a new ID.
    item->id_ = nextId_++;
}

void TCollection::RemoveItem(TCollectionItem* item) {
    // The vector entry is erased before collection_ is cleared, and the change is reported last.
    items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
    item->collection_ = nullptr;
    Changed();
}

void TCollection::MoveItem(TCollectionItem* item, int index) {
    const int current = item->Index();
    if (current == index) return;
    // Moving an item to its current index returns before this check. Otherwise the index must lie
    // in 0..Count()-1: with 4 items, moving item 3 to 0 erases it and inserts it at the front.
    CheckListIndex(index, Count());
    items_.erase(items_.begin() + current);
    items_.insert(items_.begin() + index, item);
    Changed();
}

void TCollection::ItemChanged(TCollectionItem* item) {
    if (updateCount_ == 0) Update(item);
}

}  // namespace platform
