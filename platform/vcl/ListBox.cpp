/*
 * Stores list box items as records of text, object, selection and check state, seen as a TStrings
 * through TListBoxStrings, whose inserts and deletes go through InsertItem and DeleteItem so
 * ItemIndex follows its item. Single-selection lists use ItemIndex as the selection;
 * multi-selection lists flag each item. MouseDown and KeyDown go through UserSelect, which fires
 * Click only on a change.
 */
#include "platform/vcl/ListBox.h"

#include "platform/core/AnsiString.h"
#include "platform/vcl/ListIndex.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/Strings.h"

#include <algorithm>
#include <numeric>

namespace platform {

/// The items of a list box as lines.
class TListBoxStrings : public TStrings {
  public:
    // Holds a reference to the list, which owns this object through strings_, so both live exactly
    // as long.
    explicit TListBoxStrings(TCustomListBox& list) : list_(list) {}

    int Count() const override { return list_.Count(); }
    int AddObject(const std::string& text, TObject* object) override {
        int index = Count();
        if (list_.sorted_)
            while (index > 0 && CompareText(list_.items_[index - 1].text, text) > 0) --index;
        list_.InsertItem(index, {text, object});
        return index;
    }
    void InsertObject(int index, const std::string& text, TObject* object) override {
        // Index Count() appends; any other index outside the list raises EListError.
        if (index != Count()) CheckListIndex(index, Count());
        list_.InsertItem(index, {text, object});
    }
    void Delete(int index) override {
        CheckListIndex(index, Count());
        list_.DeleteItem(index);
    }
    void Clear() override { list_.Clear(); }

  protected:
    // At checks the index, so bad indexes raise EListError.
    std::string Get(int index) const override { return list_.At(index).text; }
    void Put(int index, const std::string& text) override { list_.At(index).text = text; }
    TObject* GetObject(int index) const override { return list_.At(index).object; }
    void PutObject(int index, TObject* object) override { list_.At(index).object = object; }

  private:
    TCustomListBox& list_;
};

const TypeInfo& ListBoxStyleType() {
    static const TypeInfo type = EnumerationType(
        "TListBoxStyle",
        {"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable", "lbVirtual", "lbVirtualOwnerDraw"});
    return type;
}

QVR_PUBLISHED(TCustomListBox, p) {
    p.Property("ExtendedSelect", &TCustomListBox::ExtendedSelect, &TCustomListBox::SetExtendedSelect);
    p.Property("ItemHeight", &TCustomListBox::ItemHeight, &TCustomListBox::SetItemHeight);
    p.Property("ItemIndex", &TCustomListBox::ItemIndex, &TCustomListBox::SetItemIndex);
    p.Object("Items", &TCustomListBox::Items, &TCustomListBox::SetItems);
    p.Property("MultiSelect", &TCustomListBox::MultiSelect, &TCustomListBox::SetMultiSelect);
    p.Property("Sorted", &TCustomListBox::Sorted, &TCustomListBox::SetSorted);
    p.Property("Style", ListBoxStyleType(), &TCustomListBox::Style, &TCustomListBox::SetStyle);
    p.Property("TabWidth", &TCustomListBox::TabWidth, &TCustomListBox::SetTabWidth);
}

TCustomListBox::TCustomListBox(TComponent* owner)
    : TWinControl(owner), strings_(std::make_unique<TListBoxStrings>(*this)) {
    SetBounds(0, 0, 121, 97);
    SetColor(clWindow);
    SetTabStop(true);
    // Clicks come from changes of the selection, not from the mouse button going up.
    controlStyle_.Exclude(csClickEvents);
}

TCustomListBox::~TCustomListBox() = default;

void TCustomListBox::SetItems(TStrings* items) {
    if (items) strings_->Assign(*items);
}

void TCustomListBox::SetItemIndex(int32_t index) {
    // Out of range becomes -1: index 5 on a three-item list clears the current item.
    itemIndex_ = index >= 0 && index < Count() ? index : -1;
    Invalidate();
}

void TCustomListBox::SetMultiSelect(bool multiSelect) {
    if (multiSelect == multiSelect_) return;
    multiSelect_ = multiSelect;
    // A single-selection list's selection is its current item.
    for (int i = 0; i < Count(); ++i) items_[i].selected = multiSelect && i == itemIndex_;
}

bool TCustomListBox::Selected(int index) const {
    const Item& item = At(index);
    return multiSelect_ ? item.selected : index == itemIndex_;
}

void TCustomListBox::SetSelected(int index, bool selected) {
    Item& item = At(index);
    // Single-selection: selecting moves ItemIndex, deselecting clears it only if it was that item.
    if (multiSelect_)
        item.selected = selected;
    else if (selected)
        itemIndex_ = index;
    else if (itemIndex_ == index)
        itemIndex_ = -1;
    Invalidate();
}

int TCustomListBox::SelCount() const {
    if (!multiSelect_) return -1;
    return static_cast<int>(
        std::count_if(items_.begin(), items_.end(), [](const Item& item) { return item.selected; }));
}

void TCustomListBox::ClearSelection() {
    for (Item& item : items_) item.selected = false;
    // Only single-selection lists lose their current item; with MultiSelect ItemIndex stays as the
    // focus item.
    if (!multiSelect_) itemIndex_ = -1;
    Invalidate();
}

void TCustomListBox::SetSorted(bool sorted) {
    if (sorted == sorted_) return;
    sorted_ = sorted;
    if (!sorted) return;
    // Sorts a permutation so the current item can be followed: "b", "A", "c" with ItemIndex 0
    // gives order 1, 0, 2, and item 0 is found at position 1, the new ItemIndex; stable_sort keeps
    // equal texts in their order.
    std::vector<int> order(items_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return CompareText(items_[a].text, items_[b].text) < 0; });
    std::vector<Item> sortedItems;
    for (int index : order) sortedItems.push_back(items_[index]);
    const auto current = std::find(order.begin(), order.end(), itemIndex_);
    itemIndex_ = itemIndex_ < 0 ? -1 : static_cast<int32_t>(current - order.begin());
    items_ = std::move(sortedItems);
    Invalidate();
}

void TCustomListBox::SetItemHeight(int32_t height) {
    // Non-positive heights are ignored, which keeps the divisions in ItemAtPos and KeyDown from
    // dividing by zero.
    if (height > 0) itemHeight_ = height;
}

int TCustomListBox::ItemAtPos(TPoint point) const {
    if (point.X < 0 || point.Y < 0 || point.X >= ClientWidth()) return -1;
    // Fixed-height rows from the top: y 30 with 13 pixel items gives item 2.
    const int index = point.Y / itemHeight_;
    return index < Count() ? index : -1;
}

void TCustomListBox::Clear() {
    items_.clear();
    itemIndex_ = -1;
    Invalidate();
}

TCustomListBox::Item& TCustomListBox::At(int index) {
    CheckListIndex(index, Count());
    return items_[index];
}

const TCustomListBox::Item& TCustomListBox::At(int index) const {
    CheckListIndex(index, Count());
    return items_[index];
}

void TCustomListBox::UserSelect(int index, TShiftState shift) {
    if (index < 0 || index >= Count()) return;
    bool changed = index != itemIndex_;
    itemIndex_ = index;
    if (multiSelect_) {
        Item& item = items_[index];
        // Ctrl, or a list without ExtendedSelect, toggles the item; otherwise it becomes the only
        // selected item.
        if (shift.Contains(ssCtrl) || !extendedSelect_) {
            item.selected = !item.selected;
            changed = true;
        } else {
            for (int i = 0; i < Count(); ++i) {
                changed = changed || items_[i].selected != (i == index);
                items_[i].selected = i == index;
            }
        }
    }
    Invalidate();
    if (changed) Click();
}

void TCustomListBox::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    // The token tells whether the list survived the base handler's events before it is used again.
    const auto alive = Alive();
    TWinControl::MouseDown(button, shift, x, y);
    // The second click of a double click does not select again.
    if (*alive && button == mbLeft && !shift.Contains(ssDouble)) UserSelect(ItemAtPos({x, y}), shift);
}

void TCustomListBox::KeyDown(uint16_t& key, TShiftState shift) {
    const auto alive = Alive();
    TWinControl::KeyDown(key, shift);
    if (!*alive) return;
    if (Count() == 0) return;
    // A page is the items that fit, at least one: 100 pixels of 13 pixel items is 7.
    const int page = std::max(ClientHeight() / itemHeight_, 1);
    int index = itemIndex_;
    switch (key) {
        case VK_UP:
            // From no current item (-1), Up and Down both go to item 0.
            index = std::max(index - 1, 0);
            break;
        case VK_DOWN:
            index = std::min(index + 1, Count() - 1);
            break;
        case VK_HOME:
            index = 0;
            break;
        case VK_END:
            index = Count() - 1;
            break;
        case VK_PRIOR:
            index = std::max(index - page, 0);
            break;
        case VK_NEXT:
            index = std::min(index + page, Count() - 1);
            break;
        default:
            return;
    }
    // Multi-selection lists drop the shift state, so arrows select only the new item with
    // ExtendedSelect or toggle it without.
    if (index != itemIndex_) UserSelect(index, multiSelect_ ? TShiftState{} : shift);
}

void TCustomListBox::InsertItem(int index, Item item) {
    items_.insert(items_.begin() + index, std::move(item));
    // Inserting at or before the current item pushes it down.
    if (itemIndex_ >= index) ++itemIndex_;
    Invalidate();
}

void TCustomListBox::DeleteItem(int index) {
    items_.erase(items_.begin() + index);
    // Deleting the current item leaves none; deleting one before it shifts it up.
    if (itemIndex_ == index)
        itemIndex_ = -1;
    else if (itemIndex_ > index)
        --itemIndex_;
    Invalidate();
}

QVR_PUBLISHED(TListBox, p) {}

}  // namespace platform
