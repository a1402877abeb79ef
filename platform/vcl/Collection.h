#pragma once
// Collections of owned items of one class, Delphi's TCollection and TCollectionItem: status-bar
// panels, grid columns and the like. The collection creates and frees its items; every change ends
// in Update, which a collection class overrides to tell its owner (a status bar repaints its panels).

#include "platform/vcl/Persistent.h"

#include <string>
#include <vector>

namespace platform {

class TCollection;

class TCollectionItem : public TPersistent {
    QVR_CLASS(TCollectionItem, TPersistent)

  public:
    /// Joins `collection` (when given) as its last item, without notifying it: collections announce
    /// new items from Add(), once they are complete.
    explicit TCollectionItem(TCollection* collection);
    /// Leaves the collection.
    ~TCollectionItem() override;

    TCollection* Collection() const { return collection_; }
    /// Moves the item to another collection (or none); both hear of it.
    void SetCollection(TCollection* collection);
    /// Unique within the collection, never reused.
    int ID() const { return id_; }
    /// Position in the collection; -1 without one.
    int Index() const;
    /// Moves the item within its collection; EListError for a bad index.
    void SetIndex(int index);
    /// The name an editor shows; the class name unless overridden.
    virtual std::string DisplayName() const;

  protected:
    /// Reports a change of this item (or, with `allItems`, of the whole collection) to the collection.
    void Changed(bool allItems);

  private:
    friend class TCollection;

    TCollection* collection_ = nullptr;
    int id_ = 0;
};

class TCollection : public TPersistent {
    QVR_CLASS(TCollection, TPersistent)

  public:
    /// Add() creates items of `itemClass`, which must be creatable with a TCollection* (see ClassInfo).
    explicit TCollection(const ClassInfo& itemClass, TPersistent* owner = nullptr);
    /// Frees the items.
    ~TCollection() override;

    const ClassInfo& ItemClass() const { return itemClass_; }
    /// The object the collection belongs to (a status bar for its panels); may be nullptr.
    TPersistent* Owner() const { return owner_; }

    int Count() const { return static_cast<int>(items_.size()); }
    /// EListError for a bad index.
    TCollectionItem* Items(int index) const;
    /// A new item of ItemClass at the end.
    TCollectionItem* Add();
    /// A new item at `index`.
    TCollectionItem* Insert(int index);
    /// Frees item `index`.
    void Delete(int index);
    void Clear();
    TCollectionItem* FindItemID(int id) const;

    /// Bulk changes: Update runs once, at the outermost EndUpdate.
    void BeginUpdate();
    void EndUpdate();

    /// Replaces the items with copies of another collection's items (each copied by Assign).
    void Assign(const TPersistent& source) override;

  protected:
    /// Something changed: `item`, or everything when nullptr. Overrides tell the owner.
    virtual void Update(TCollectionItem* item);
    /// Update(nullptr) unless an update is in progress.
    void Changed();

  private:
    friend class TCollectionItem;

    void InsertItem(TCollectionItem* item);
    void RemoveItem(TCollectionItem* item);
    void MoveItem(TCollectionItem* item, int index);
    void ItemChanged(TCollectionItem* item);

    const ClassInfo& itemClass_;
    TPersistent* owner_;
    std::vector<TCollectionItem*> items_;
    int nextId_ = 0;
    int updateCount_ = 0;
};

}  // namespace platform
