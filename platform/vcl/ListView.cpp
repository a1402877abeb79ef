/*
 * Models a list view as owned TListItem objects in TListItems, a TListColumns collection and a
 * layout computed per view style. Items and the view reach into each other's private fields: an
 * item's caption change can re-sort the list, and selection lives in each item's selected_ flag.
 * Hit testing walks ItemRect for each item; mouse and arrow input go through UserSelect, which
 * fires OnSelectItem for each changed item and then Click, checking after each call that the view
 * still exists. While an edit is open, keys go to the editing code.
 */
#include "platform/vcl/ListView.h"

#include "platform/core/AnsiString.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/ListIndex.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/StringList.h"

#include <algorithm>

namespace platform {
namespace {

// Pixel sizes of a row and of the cells ItemRect lays items out in.
constexpr int32_t kRowHeight = 17;
constexpr int32_t kListCellWidth = 120;
constexpr int32_t kIconCellWidth = 76;
constexpr int32_t kIconCellHeight = 64;

}  // namespace

const TypeInfo& ViewStyleType() {
    static const TypeInfo type =
        EnumerationType("TViewStyle", {"vsIcon", "vsSmallIcon", "vsList", "vsReport"});
    return type;
}

const TypeInfo& SortTypeType() {
    static const TypeInfo type = EnumerationType("TSortType", {"stNone", "stData", "stText", "stBoth"});
    return type;
}

QVR_PUBLISHED(TListColumn, p) {
    p.Property("Alignment", AlignmentType(), &TListColumn::Alignment, &TListColumn::SetAlignment);
    p.Property("Caption", CaptionType(), &TListColumn::Caption, &TListColumn::SetCaption);
    p.Property("Width", &TListColumn::Width, &TListColumn::SetWidth);
}

void TListColumn::SetCaption(const std::string& caption) {
    caption_ = caption;
    Changed(false);
}

void TListColumn::SetWidth(int32_t width) {
    width_ = width;
    Changed(false);
}

void TListColumn::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    Changed(false);
}

void TListColumn::Assign(const TPersistent& source) {
    // Sources that are not columns fall back to the base Assign.
    const auto* column = dynamic_cast<const TListColumn*>(&source);
    if (!column) {
        TCollectionItem::Assign(source);
        return;
    }
    caption_ = column->caption_;
    width_ = column->width_;
    alignment_ = column->alignment_;
    Changed(false);
}

QVR_PUBLISHED(TListColumns, p) {}

TListColumns::TListColumns(TCustomListView* listView)
    : TCollection(TListColumn::StaticClass(), listView), listView_(listView) {}

void TListColumns::Update(TCollectionItem*) {
    // Any column change repaints the whole view; the item argument is not used.
    listView_->Invalidate();
}

QVR_PUBLISHED(TListItem, p) {}

TListItem::TListItem(TListItems& owner) : owner_(owner), subItems_(std::make_unique<TStringList>()) {}

TListItem::~TListItem() = default;

void TListItem::SetCaption(const std::string& caption) {
    caption_ = caption;
    // When SortsByText holds, renaming re-sorts all items, so this item's index can change.
    if (owner_.owner_.SortsByText()) owner_.owner_.AlphaSort();
    owner_.owner_.Invalidate();
}

TStrings* TListItem::SubItems() const {
    return subItems_.get();
}

void TListItem::SetSelected(bool selected) {
    // Selecting in a single-selection view clears every other item first; deselecting touches only
    // this one.
    if (selected && !owner_.owner_.multiSelect_)
        for (const auto& other : owner_.items_) other->selected_ = false;
    selected_ = selected;
    owner_.owner_.Invalidate();
}

int TListItem::Index() const {
    return owner_.IndexOf(this);
}

void TListItem::Delete() {
    // Delete destroys this item through its unique_ptr, so nothing may use it after this call.
    owner_.Delete(Index());
}

QVR_PUBLISHED(TListItems, p) {}

TListItems::TListItems(TCustomListView& owner) : owner_(owner) {}

TListItems::~TListItems() = default;

TListItem* TListItems::Item(int index) const {
    CheckListIndex(index, Count());
    return items_[index].get();
}

TListItem* TListItems::Add() {
    return Insert(Count());
}

TListItem* TListItems::Insert(int index) {
    if (index != Count()) CheckListIndex(index, Count());
    auto& item = *items_.insert(items_.begin() + index, std::make_unique<TListItem>(*this));
    owner_.Invalidate();
    return item.get();
}

void TListItems::Delete(int index) {
    CheckListIndex(index, Count());
    items_.erase(items_.begin() + index);
    owner_.Invalidate();
}

void TListItems::Clear() {
    items_.clear();
    owner_.Invalidate();
}

int TListItems::IndexOf(const TListItem* item) const {
    const auto found = std::find_if(items_.begin(), items_.end(),
                                    [item](const auto& candidate) { return candidate.get() == item; });
    return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

void TListItems::Assign(const TPersistent& source) {
    const auto* other = dynamic_cast<const TListItems*>(&source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // Self-assignment would Clear the very items it is copying from.
    if (other == this) return;
    Clear();
    for (const auto& from : other->items_) {
        TListItem* item = Add();
        // SetCaption is used so a text-sorted view re-sorts as each copy arrives; selection is not
        // copied.
        item->SetCaption(from->caption_);
        item->subItems_->Assign(*from->subItems_);
        item->imageIndex_ = from->imageIndex_;
        item->checked_ = from->checked_;
    }
}

QVR_PUBLISHED(TCustomListView, p) {
    p.Property("Checkboxes", &TCustomListView::Checkboxes, &TCustomListView::SetCheckboxes);
    p.Object("Columns", &TCustomListView::Columns, &TCustomListView::SetColumns);
    p.Object("Items", &TCustomListView::Items, &TCustomListView::SetItems);
    p.Object("LargeImages", &TCustomListView::LargeImages, &TCustomListView::SetLargeImages);
    p.Property("MultiSelect", &TCustomListView::MultiSelect, &TCustomListView::SetMultiSelect);
    p.Property("ReadOnly", &TCustomListView::ReadOnly, &TCustomListView::SetReadOnly);
    p.Property("RowSelect", &TCustomListView::RowSelect, &TCustomListView::SetRowSelect);
    p.Object("SmallImages", &TCustomListView::SmallImages, &TCustomListView::SetSmallImages);
    p.Property("SortType", SortTypeType(), &TCustomListView::SortType, &TCustomListView::SetSortType);
    p.Property("ViewStyle", ViewStyleType(), &TCustomListView::ViewStyle, &TCustomListView::SetViewStyle);
    p.Event("OnSelectItem", &TCustomListView::OnSelectItem);
    p.Event("OnEditing", &TCustomListView::OnEditing);
    p.Event("OnEdited", &TCustomListView::OnEdited);
}

TCustomListView::TCustomListView(TComponent* owner)
    : TWinControl(owner),
      columns_(std::make_unique<TListColumns>(this)),
      items_(std::make_unique<TListItems>(*this)) {
    SetBounds(0, 0, 250, 150);
    SetColor(clWindow);
    SetTabStop(true);
}

TCustomListView::~TCustomListView() = default;

void TCustomListView::SetColumns(TListColumns* columns) {
    if (columns) columns_->Assign(*columns);
}

void TCustomListView::SetItems(TListItems* items) {
    if (items) items_->Assign(*items);
}

void TCustomListView::SetViewStyle(TViewStyle viewStyle) {
    viewStyle_ = viewStyle;
    Invalidate();
}

void TCustomListView::SetSortType(TSortType sortType) {
    sortType_ = sortType;
    if (SortsByText()) AlphaSort();
}

void TCustomListView::SetLargeImages(TCustomImageList* images) {
    largeImages_ = images;
    // Free notification lets Notification clear the pointer when the image list is destroyed.
    if (images) images->FreeNotification(this);
}

void TCustomListView::SetSmallImages(TCustomImageList* images) {
    smallImages_ = images;
    if (images) images->FreeNotification(this);
}

TListItem* TCustomListView::Selected() const {
    // Returns the first selected item in list order, or nullptr.
    for (const auto& item : items_->items_)
        if (item->selected_) return item.get();
    return nullptr;
}

void TCustomListView::SetSelected(TListItem* item) {
    // Selects only item; nullptr, or an item not in the list, clears the selection.
    for (const auto& other : items_->items_) other->selected_ = other.get() == item;
    Invalidate();
}

int TCustomListView::ItemIndex() const {
    // Gives -1 when nothing is selected, since no stored item is null.
    return items_->IndexOf(Selected());
}

void TCustomListView::SetItemIndex(int index) {
    SetSelected(index >= 0 && index < items_->Count() ? items_->Item(index) : nullptr);
}

int TCustomListView::SelCount() const {
    return static_cast<int>(std::count_if(items_->items_.begin(), items_->items_.end(),
                                          [](const auto& item) { return item->selected_; }));
}

TRect TCustomListView::ItemRect(int index) const {
    if (index < 0 || index >= items_->Count()) return {};
    const int32_t width = std::max(ClientWidth(), 1);
    const int32_t height = std::max(ClientHeight(), 1);
    switch (viewStyle_) {
        case vsReport:
            // Report rows start one row down, below the header: item 0 spans y 17 to 34.
            return Bounds(0, kRowHeight * (index + 1), width, kRowHeight);
        case vsList: {
            // List style fills columns top to bottom: 100 pixels high gives 5 rows, so item 7 is
            // at x 120, y 34.
            const int32_t rows = std::max(height / kRowHeight, 1);
            return Bounds(kListCellWidth * (index / rows), kRowHeight * (index % rows), kListCellWidth,
                          kRowHeight);
        }
        case vsSmallIcon: {
            // Small icons fill rows left to right: 250 pixels wide gives 2 columns, so item 3 is
            // at x 120, y 17.
            const int32_t columns = std::max(width / kListCellWidth, 1);
            return Bounds(kListCellWidth * (index % columns), kRowHeight * (index / columns), kListCellWidth,
                          kRowHeight);
        }
        case vsIcon:
        default: {
            // Icons use 76 by 64 cells: 250 pixels wide gives 3 columns, so item 4 is at x 76, y
            // 64.
            const int32_t columns = std::max(width / kIconCellWidth, 1);
            return Bounds(kIconCellWidth * (index % columns), kIconCellHeight * (index / columns),
                          kIconCellWidth, kIconCellHeight);
        }
    }
}

TListItem* TCustomListView::GetItemAt(int32_t x, int32_t y) const {
    // Checks each item's rectangle in order and returns the first hit, or nullptr for empty space.
    for (int i = 0; i < items_->Count(); ++i) {
        const TRect rect = ItemRect(i);
        if (x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom) return items_->Item(i);
    }
    return nullptr;
}

void TCustomListView::AlphaSort() {
    // Sorts by caption ignoring case; stable_sort keeps items with equal captions in their order.
    std::stable_sort(items_->items_.begin(), items_->items_.end(),
                     [](const auto& a, const auto& b) { return CompareText(a->caption_, b->caption_) < 0; });
    Invalidate();
}

void TCustomListView::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    const auto alive = Alive();
    // A click anywhere in the list ends an edit the way leaving it does.
    if (IsEditing()) EndEditing(false);
    if (!*alive) return;
    TWinControl::MouseDown(button, shift, x, y);
    // Checked again after the base handler; a click on empty space reaches UserSelect with
    // nullptr.
    if (*alive && button == mbLeft && !shift.Contains(ssDouble)) UserSelect(GetItemAt(x, y), shift);
}

void TCustomListView::KeyDown(uint16_t& key, TShiftState shift) {
    const auto alive = Alive();
    TWinControl::KeyDown(key, shift);
    // A key the base handler set to 0 is consumed.
    if (!*alive || key == 0) return;
    if (IsEditing()) {
        // While editing, all keys go to the editor, including arrows and F2.
        EditingKeyDown(key, shift);
        return;
    }
    if (key == VK_F2) {
        if (TListItem* item = Selected()) EditItem(item);
        return;
    }
    if ((key != VK_UP && key != VK_DOWN) || items_->Count() == 0) return;
    // Moves one item from the first selected one, clamped to the ends; with none selected, both Up
    // and Down land on item 0, the clamp of -2 or 0.
    const int index = std::clamp(ItemIndex() + (key == VK_DOWN ? 1 : -1), 0, items_->Count() - 1);
    UserSelect(items_->Item(index), {});
}

void TCustomListView::KeyPress(char& key) {
    const auto alive = Alive();
    TWinControl::KeyPress(key);
    if (!*alive || key == 0 || !IsEditing()) return;
    // Enter and Esc end the edit at their key-down; the rest types.
    if (key == '\r' || key == 0x1B) return;
    // Types into a copy and keeps it only when Type returns true, then repaints.
    std::string text = editText_;
    if (editor_.Type(text, key, 0, false)) {
        editText_ = text;
        Invalidate();
    }
}

void TCustomListView::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation != opRemove) return;
    // Both are checked, since one image list may serve as both large and small images.
    if (component == largeImages_) largeImages_ = nullptr;
    if (component == smallImages_) smallImages_ = nullptr;
}

void TCustomListView::UserSelect(TListItem* item, TShiftState shift) {
    std::vector<std::pair<TListItem*, bool>> changes;
    // Ctrl in a multi-selection view toggles the target and keeps the other selections; otherwise
    // the target alone ends up selected and nullptr deselects all.
    const bool toggle = multiSelect_ && shift.Contains(ssCtrl);
    // Every new state is set before any event fires, so handlers see the final selection.
    for (const auto& candidate : items_->items_) {
        const bool selected =
            candidate.get() == item ? (!toggle || !candidate->selected_) : toggle && candidate->selected_;
        if (selected != candidate->selected_) changes.emplace_back(candidate.get(), selected);
        candidate->selected_ = selected;
    }
    Invalidate();
    const auto alive = Alive();
    for (const auto& [changed, selected] : changes) {
        // Stops if a handler freed the view or deleted the changed item, so no event gets a dead
        // item.
        if (!*alive || items_->IndexOf(changed) < 0) return;
        OnSelectItem(this, changed, selected);
    }
    // Click fires once, after all OnSelectItem calls, and only if some item changed.
    if (*alive && !changes.empty()) Click();
}

QVR_PUBLISHED(TListView, p) {}

}  // namespace platform
