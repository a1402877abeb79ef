/*
 * Implements the data-aware combo box as a mask edit bound to a field through FieldBinding. The
 * data link's data-change event runs ShowField, which maps the field's text to an item and shows
 * it. Its update-data event runs WriteField, which writes back the chosen item's stored value or
 * else the raw text. Key handling turns arrows, letters, Backspace, Delete and Esc into choices
 * through PickItem and Choose, and Change keeps itemIndex_ matched to the shown text. In the
 * list-only style each edit must pass EditCanModify, which lets text through only while Choose has
 * raised choosing_ and the data link can edit.
 */
#include "platform/vcl/wwDBComboBox.h"

#include "platform/core/AnsiString.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDataLink.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/StringList.h"

#include <utility>

namespace platform {

QVR_PUBLISHED(TwwDBCustomComboBox, p) {
    p.Property("AllowClearKey", &TwwDBCustomComboBox::AllowClearKey, &TwwDBCustomComboBox::SetAllowClearKey);
    p.Property("DataField", &TwwDBCustomComboBox::DataField, &TwwDBCustomComboBox::SetDataField);
    p.Object("DataSource", &TwwDBCustomComboBox::DataSource, &TwwDBCustomComboBox::SetDataSource);
    p.Property("DropDownCount", &TwwDBCustomComboBox::DropDownCount, &TwwDBCustomComboBox::SetDropDownCount);
    p.Property("ItemIndex", &TwwDBCustomComboBox::ItemIndex, &TwwDBCustomComboBox::SetItemIndex);
    p.Object("Items", &TwwDBCustomComboBox::Items, &TwwDBCustomComboBox::SetItems);
    p.Property("MapList", &TwwDBCustomComboBox::MapList, &TwwDBCustomComboBox::SetMapList);
    p.Property("ReadOnly", &TwwDBCustomComboBox::ReadOnly, &TwwDBCustomComboBox::SetReadOnly);
    p.Property("ShowMatchText", &TwwDBCustomComboBox::ShowMatchText, &TwwDBCustomComboBox::SetShowMatchText);
    p.Property("Style", ComboBoxStyleType(), &TwwDBCustomComboBox::Style, &TwwDBCustomComboBox::SetStyle);
}

TwwDBCustomComboBox::TwwDBCustomComboBox(TComponent* owner)
    : TCustomMaskEdit(owner),
      FieldBinding(static_cast<TComponent&>(*this)),
      items_(std::make_unique<TStringList>()) {
    // The data link drives both directions: a record change re-shows the field, and an update asks
    // for the value to write.
    DataLink().OnDataChange = [this](TObject*) { ShowField(); };
    DataLink().OnUpdateData = [this](TObject*) { WriteField(); };
    // Resetting the link on any change of the items re-shows the field, so the text follows new
    // items or a new mapping.
    items_->OnChange = [this](TObject*) { DataLink().Reset(); };
}

TwwDBCustomComboBox::~TwwDBCustomComboBox() {
    // Detached first, so nothing the list reports while it is freed after this body can call back
    // into the box.
    items_->OnChange = TNotifyEvent();
}

TStrings* TwwDBCustomComboBox::Items() const {
    return items_.get();
}

void TwwDBCustomComboBox::SetItems(TStrings* items) {
    // Copies the lines into the box's own list; nullptr leaves the items as they are.
    if (items) items_->Assign(*items);
}

void TwwDBCustomComboBox::SetMapList(bool mapList) {
    mapList_ = mapList;
    // Re-shows the field, since the same field value can map to another item under the new
    // setting.
    DataLink().Reset();
}

void TwwDBCustomComboBox::SetItemIndex(int32_t index) {
    // Example: with 5 items, 7 or -2 gives -1, and the text then stays as it is.
    itemIndex_ = index >= 0 && index < items_->Count() ? index : -1;
    if (itemIndex_ >= 0) SetText(ShownText(itemIndex_));
}

bool TwwDBCustomComboBox::ReadOnly() const {
    return DataLink().ReadOnly();
}

void TwwDBCustomComboBox::SetReadOnly(bool readOnly) {
    // Sets both the data link and the edit part; the getter reads only the link.
    DataLink().SetReadOnly(readOnly);
    TCustomMaskEdit::SetReadOnly(readOnly);
}

std::string TwwDBCustomComboBox::ShownText(int32_t index) const {
    const std::string item = items_->Strings(index);
    // Cuts at the first tab even without MapList: "Yes\tY" shows "Yes", and an item without a tab
    // shows whole.
    return item.substr(0, item.find('\t'));
}

std::string TwwDBCustomComboBox::StoredValue(int32_t index) const {
    const std::string item = items_->Strings(index);
    const size_t tab = item.find('\t');
    // With MapList "Yes\tY" stores "Y"; without MapList, or with no tab, the whole item is the
    // stored value.
    return mapList_ && tab != std::string::npos ? item.substr(tab + 1) : item;
}

void TwwDBCustomComboBox::PickItem(int32_t index) {
    // Out-of-range indices are dropped, so arrow keys past either end do nothing.
    if (index >= 0 && index < items_->Count()) Choose(index);
}

void TwwDBCustomComboBox::Choose(int32_t index) {
    // EditCanModify lets this one change through; it lowers the flag as it does.
    choosing_ = true;
    // alive tells whether the box survived; InsertUserText can run handlers that free it, and then
    // no member may be touched.
    const auto alive = Alive();
    SelectAll();
    // Replaces the whole text through the normal edit path, so EditCanModify and Change both
    // apply; -1 empties the text.
    InsertUserText(index >= 0 ? ShownText(index) : std::string());
    // Lowered here too because EditCanModify consumes the flag only in the csDropDownList style.
    if (*alive) choosing_ = false;
}

void TwwDBCustomComboBox::ChooseByLetter(char letter) {
    // Without ShowMatchText, and for bytes from 0x80 up, the letter is handed to NextItemByLetter
    // together with the current index.
    if (!showMatchText_ || static_cast<unsigned char>(letter) >= 0x80) {
        PickItem(
            NextItemByLetter(items_->Count(), itemIndex_, letter, [this](int i) { return ShownText(i); }));
        return;
    }
    // What stands before the selection was typed so far; a letter that continues no item starts anew.
    std::string typed = Text().substr(0, static_cast<size_t>(SelStart())) + letter;
    // Example: text "Apple" with "Ap" before the selection and letter r gives "Apr", which finds
    // "Apricot"; "Apx" finds nothing and retries with "x" alone.
    int32_t index = IndexOfPrefix(typed);
    if (index < 0) {
        typed = std::string(1, letter);
        index = IndexOfPrefix(typed);
    }
    if (index < 0) return;
    const auto alive = Alive();
    PickItem(index);
    // Stops if the box was freed or the choice was refused, leaving the selection alone.
    if (!*alive || itemIndex_ != index) return;
    const auto matched = static_cast<int32_t>(typed.size());
    // Selects what the item adds beyond the typed part: "Apricot" with 3 letters typed gives start
    // 3 and length 4.
    SetSelStart(matched);
    SetSelLength(static_cast<int32_t>(Text().size()) - matched);
}

void TwwDBCustomComboBox::Change() {
    // Marks the record modified for every text change, whether it was typed or chosen.
    DataLink().Modified();
    // The shown text decides the item; a text of no item leaves none chosen.
    itemIndex_ = -1;
    // When several items show the same text, the first of them is taken.
    for (int32_t i = 0; i < items_->Count(); ++i)
        if (ShownText(i) == Text()) {
            itemIndex_ = i;
            break;
        }
    TCustomMaskEdit::Change();
}

bool TwwDBCustomComboBox::EditCanModify() {
    // A list-only box takes no typed, pasted or deleted text, only a choice.
    if (style_ == csDropDownList && !std::exchange(choosing_, false)) return false;
    // The record's edit state is the last gate: when the link cannot edit, the change is refused.
    return DataLink().Edit();
}

void TwwDBCustomComboBox::DoEnter() {
    // Re-shows the field on entry so editing starts from the record's current value.
    DataLink().Reset();
    TCustomMaskEdit::DoEnter();
}

void TwwDBCustomComboBox::DoExit() {
    // Runs before the reset, which re-reads the field into the text.
    WriteOnExit(*this);
    DataLink().Reset();
    TCustomMaskEdit::DoExit();
}

void TwwDBCustomComboBox::KeyDown(uint16_t& key, TShiftState shift) {
    // Up and Down step through the items, while Alt combinations go to the mask edit.
    // TWinControl::KeyDown fires OnKeyDown, and a handler that sets the key to 0 cancels the step.
    if ((key == VK_UP || key == VK_DOWN) && !shift.Contains(ssAlt)) {
        const auto alive = Alive();
        TWinControl::KeyDown(key, shift);
        // From no item (-1), Down picks item 0, while Up gives -2, which PickItem drops.
        if (*alive && key != 0) PickItem(itemIndex_ + (key == VK_DOWN ? 1 : -1));
        return;
    }
    // Delete clears a list-only box only when AllowClearKey is set; otherwise it falls through to
    // the mask edit.
    if (key == VK_DELETE && style_ == csDropDownList && allowClearKey_) {
        const auto alive = Alive();
        TWinControl::KeyDown(key, shift);
        if (*alive && key != 0) Choose(-1);
        return;
    }
    TCustomMaskEdit::KeyDown(key, shift);
}

void TwwDBCustomComboBox::KeyPress(char& key) {
    // Printable bytes and Backspace count as list keys only in the list-only style; Esc is handled
    // in every style.
    const bool listKey = style_ == csDropDownList && (static_cast<unsigned char>(key) >= ' ' || key == '\b');
    if (key == 0x1B || listKey) {
        const auto alive = Alive();
        TWinControl::KeyPress(key);
        if (!*alive || key == 0) return;
        if (key == 0x1B) {
            // Esc re-shows the field, dropping the text not yet written, and selects all of it.
            DataLink().Reset();
            SelectAll();
        } else if (key == '\b') {
            if (allowClearKey_) Choose(-1);
        } else {
            ChooseByLetter(key);
        }
        // Consumed so the mask edit never inserts the key.
        key = 0;
        return;
    }
    TCustomMaskEdit::KeyPress(key);
}

void TwwDBCustomComboBox::ShowField() {
    const TField* field = Field();
    // Without a field the value is empty.
    const std::string value = field ? field->Text() : std::string();
    const int32_t index = IndexOfValue(value);
    // A value that no item stores is shown as it is, with no item chosen.
    SetText(index >= 0 ? ShownText(index) : value);
    // Set after SetText so the value-matched index stands even if the text change recomputes it
    // from shown text, e.g. when two items show the same text.
    itemIndex_ = index;
}

void TwwDBCustomComboBox::WriteField() {
    // A chosen item writes its stored value; otherwise the typed text goes to the field unchanged.
    Field()->SetText(itemIndex_ >= 0 ? StoredValue(itemIndex_) : Text());
}

int32_t TwwDBCustomComboBox::IndexOfValue(const std::string& value) const {
    for (int32_t i = 0; i < items_->Count(); ++i)
        if (StoredValue(i) == value) return i;
    return -1;
}

int32_t TwwDBCustomComboBox::IndexOfPrefix(const std::string& typed) const {
    for (int32_t i = 0; i < items_->Count(); ++i)
        if (StartsText(typed, ShownText(i))) return i;
    return -1;
}

QVR_PUBLISHED(TwwDBComboBox, p) {}

}  // namespace platform
