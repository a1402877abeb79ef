/*
 * The combo box keeps its own TStringList of items, the index of the current item and an
 * EditBuffer for the edit part. User keys arrive through KeyDown and KeyPress. These either move
 * the current item through PickItem, which fires events, or edit the Text through the buffer and
 * fire Change. The program-side setters SetItemIndex and SetComboText update the Text and the
 * index without firing events. Edits to the item list come back through the list's OnChange hook
 * into ItemsChanged, which keeps the index in range.
 */
#include "platform/vcl/ComboBox.h"

#include "platform/core/AnsiString.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/StringList.h"

namespace platform {

// The type is built once, on the first call. Its names are listed in the same order as the
// TComboBoxStyle enumerators.
const TypeInfo& ComboBoxStyleType() {
    static const TypeInfo type = EnumerationType(
        "TComboBoxStyle",
        {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"});
    return type;
}

int NextItemByLetter(int count, int current, char letter, const std::function<std::string(int)>& textOf) {
    for (int step = 1; step <= count; ++step) {
        // Adding count keeps the sum non-negative when current is -1. For example, with count 3
        // and current -1, step 1 gives (−1+1+3)%3 = 0, the first item. With current 2, step 1
        // wraps to 0. The current item itself is tested last, at step == count. When count is 0
        // the loop never runs, so there is no modulo by zero.
        const int index = (current + step + count) % count;
        if (StartsText(std::string_view(&letter, 1), textOf(index))) return index;
    }
    return -1;
}

QVR_PUBLISHED(TCustomComboBox, p) {
    p.Property("DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount);
    p.Property("DropDownWidth", &TCustomComboBox::DropDownWidth, &TCustomComboBox::SetDropDownWidth);
    p.Property("ItemHeight", &TCustomComboBox::ItemHeight, &TCustomComboBox::SetItemHeight);
    p.Property("TabWidth", &TCustomComboBox::TabWidth, &TCustomComboBox::SetTabWidth);
    p.Property("ItemIndex", &TCustomComboBox::ItemIndex, &TCustomComboBox::SetItemIndex);
    p.Object("Items", &TCustomComboBox::Items, &TCustomComboBox::SetItems);
    p.Property("MaxLength", &TCustomComboBox::MaxLength, &TCustomComboBox::SetMaxLength);
    p.Property("Sorted", &TCustomComboBox::Sorted, &TCustomComboBox::SetSorted);
    p.Property("Style", ComboBoxStyleType(), &TCustomComboBox::Style, &TCustomComboBox::SetStyle);
    p.Property("Text", CaptionType(), &TCustomComboBox::Text, &TCustomComboBox::SetComboText);
    p.Event("OnChange", &TCustomComboBox::OnChange);
    p.Event("OnDropDown", &TCustomComboBox::OnDropDown);
    p.Event("OnSelect", &TCustomComboBox::OnSelect);
}

TCustomComboBox::TCustomComboBox(TComponent* owner)
    : TWinControl(owner), items_(std::make_unique<TStringList>()) {
    SetBounds(0, 0, 145, 21);
    SetColor(clWindow);
    SetTabStop(true);
    // The lambda captures this. That is sound only because items_ is owned by the box and dies
    // with it.
    items_->OnChange = [this](TObject*) { ItemsChanged(); };
}

TCustomComboBox::~TCustomComboBox() = default;

TStrings* TCustomComboBox::Items() const {
    return items_.get();
}

void TCustomComboBox::SetItems(TStrings* items) {
    // A null argument is ignored. The box keeps its own list object and only copies contents into
    // it.
    if (items) items_->Assign(*items);
}

void TCustomComboBox::SetItemIndex(int32_t index) {
    // Any index outside 0..Count()-1 becomes -1 and clears the Text. For example, index 3 in a
    // three-item list selects nothing.
    itemIndex_ = index >= 0 && index < items_->Count() ? index : -1;
    SetText(itemIndex_ >= 0 ? items_->Strings(itemIndex_) : std::string());
    buffer_.Select(Text(), 0, 0);
}

bool TCustomComboBox::Sorted() const {
    return items_->Sorted();
}

void TCustomComboBox::SetSorted(bool sorted) {
    items_->SetSorted(sorted);
}

void TCustomComboBox::SetComboText(const std::string& text) {
    // In an editable style any text is accepted, and the index follows it: it becomes -1 when no
    // item matches.
    if (Editable()) {
        SetText(text);
        itemIndex_ = items_->IndexOf(text);
        buffer_.Select(Text(), 0, 0);
        return;
    }
    // In a list style, text that matches no item is ignored, and the Text stays as it was.
    const int index = items_->IndexOf(text);
    if (index >= 0) SetItemIndex(index);
}

void TCustomComboBox::PickItem(int32_t index) {
    if (index < 0 || index >= items_->Count()) return;
    SetItemIndex(index);
    // The alive token is taken before Click, because an OnClick handler may free the box. Select
    // then runs only if the box still exists.
    const auto alive = Alive();
    Click();
    if (*alive) Select();
}

void TCustomComboBox::Change() {
    OnChange(this);
}

// An assigned OnSelect replaces OnChange, so a pick fires exactly one of the two.
void TCustomComboBox::Select() {
    if (OnSelect)
        OnSelect(this);
    else
        Change();
}

void TCustomComboBox::KeyDown(uint16_t& key, TShiftState shift) {
    // The inherited KeyDown can run handlers that free the control or set key to 0.
    const auto alive = Alive();
    TWinControl::KeyDown(key, shift);
    if (!*alive) return;
    if (key == VK_UP || key == VK_DOWN) {
        // Alt+arrow does not move the item, and arrows are consumed either way. At the first or
        // last item the move is ignored rather than wrapped.
        if (!shift.Contains(ssAlt)) {
            const int32_t next = itemIndex_ + (key == VK_DOWN ? 1 : -1);
            if (next >= 0 && next < items_->Count()) PickItem(next);
        }
        return;
    }
    // A key of 0 means a handler has swallowed it.
    if (key == 0 || !Editable()) return;
    std::string changed = Text();
    // The buffer edits a copy. Only a real change of text reaches SetText and fires Change.
    if (buffer_.KeyDown(changed, key, shift, false) && changed != Text()) {
        SetText(changed);
        Change();
    }
}

void TCustomComboBox::KeyPress(char& key) {
    const auto alive = Alive();
    TWinControl::KeyPress(key);
    if (!*alive || key == 0) return;
    if (Editable()) {
        std::string changed = Text();
        // maxLength_ is passed to the buffer, so a limit of 0 lets it accept any length.
        if (!buffer_.Type(changed, key, maxLength_, false) || changed == Text()) return;
        SetText(changed);
        // After typing, the current item is whichever item equals the new text, or -1.
        itemIndex_ = items_->IndexOf(changed);
        Change();
        return;
    }
    // A list without an edit part jumps to the next item that starts with the typed letter.
    if (static_cast<unsigned char>(key) < ' ') return;
    // When no item starts with the letter, NextItemByLetter returns -1, which PickItem ignores.
    PickItem(
        NextItemByLetter(items_->Count(), itemIndex_, key, [this](int i) { return items_->Strings(i); }));
}

void TCustomComboBox::ItemsChanged() {
    // The current item stays current while it still exists.
    if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
    // Only the list styles tie the Text to the current item; editable styles keep the typed text.
    // The index number is kept, not the item, so deleting an earlier item shifts the selection
    // onto the next one.
    if (!Editable()) SetText(itemIndex_ >= 0 ? items_->Strings(itemIndex_) : std::string());
}

// TComboBox publishes nothing beyond what TCustomComboBox registers.
QVR_PUBLISHED(TComboBox, p) {}

}  // namespace platform
