#include "platform/vcl/wwDBComboBox.h"

#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDataLink.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/StringList.h"

namespace platform {

QVR_PUBLISHED(TwwDBCustomComboBox, p) {
    p.Property("DataField", &TwwDBCustomComboBox::DataField, &TwwDBCustomComboBox::SetDataField);
    p.Object("DataSource", &TwwDBCustomComboBox::DataSource, &TwwDBCustomComboBox::SetDataSource);
    p.Property("ItemIndex", &TwwDBCustomComboBox::ItemIndex, &TwwDBCustomComboBox::SetItemIndex);
    p.Object("Items", &TwwDBCustomComboBox::Items, &TwwDBCustomComboBox::SetItems);
    p.Property("MapList", &TwwDBCustomComboBox::MapList, &TwwDBCustomComboBox::SetMapList);
    p.Property("ReadOnly", &TwwDBCustomComboBox::ReadOnly, &TwwDBCustomComboBox::SetReadOnly);
    p.Property("Style", ComboBoxStyleType(), &TwwDBCustomComboBox::Style, &TwwDBCustomComboBox::SetStyle);
}

TwwDBCustomComboBox::TwwDBCustomComboBox(TComponent* owner)
    : TCustomMaskEdit(owner),
      FieldBinding(static_cast<TComponent&>(*this)),
      items_(std::make_unique<TStringList>()) {
    DataLink().OnDataChange = [this](TObject*) { ShowField(); };
    DataLink().OnUpdateData = [this](TObject*) { WriteField(); };
    items_->OnChange = [this](TObject*) { DataLink().Reset(); };
}

TwwDBCustomComboBox::~TwwDBCustomComboBox() {
    items_->OnChange = TNotifyEvent();
}

TStrings* TwwDBCustomComboBox::Items() const {
    return items_.get();
}

void TwwDBCustomComboBox::SetItems(TStrings* items) {
    if (items) items_->Assign(*items);
}

void TwwDBCustomComboBox::SetMapList(bool mapList) {
    mapList_ = mapList;
    DataLink().Reset();
}

void TwwDBCustomComboBox::SetItemIndex(int32_t index) {
    itemIndex_ = index >= 0 && index < items_->Count() ? index : -1;
    if (itemIndex_ >= 0) SetText(ShownText(itemIndex_));
}

bool TwwDBCustomComboBox::ReadOnly() const {
    return DataLink().ReadOnly();
}

void TwwDBCustomComboBox::SetReadOnly(bool readOnly) {
    DataLink().SetReadOnly(readOnly);
    TCustomMaskEdit::SetReadOnly(readOnly);
}

std::string TwwDBCustomComboBox::ShownText(int32_t index) const {
    const std::string item = items_->Strings(index);
    return item.substr(0, item.find('\t'));
}

std::string TwwDBCustomComboBox::StoredValue(int32_t index) const {
    const std::string item = items_->Strings(index);
    const size_t tab = item.find('\t');
    return mapList_ && tab != std::string::npos ? item.substr(tab + 1) : item;
}

void TwwDBCustomComboBox::PickItem(int32_t index) {
    if (index < 0 || index >= items_->Count()) return;
    SelectAll();
    InsertUserText(ShownText(index));
}

void TwwDBCustomComboBox::Change() {
    DataLink().Modified();
    // The shown text decides the item; a text of no item leaves none chosen.
    itemIndex_ = -1;
    for (int32_t i = 0; i < items_->Count(); ++i)
        if (ShownText(i) == Text()) {
            itemIndex_ = i;
            break;
        }
    TCustomMaskEdit::Change();
}

bool TwwDBCustomComboBox::EditCanModify() {
    return DataLink().Edit();
}

void TwwDBCustomComboBox::DoEnter() {
    DataLink().Reset();
    TCustomMaskEdit::DoEnter();
}

void TwwDBCustomComboBox::DoExit() {
    WriteOnExit(*this);
    DataLink().Reset();
    TCustomMaskEdit::DoExit();
}

void TwwDBCustomComboBox::KeyDown(uint16_t& key, TShiftState shift) {
    if ((key == VK_UP || key == VK_DOWN) && !shift.Contains(ssAlt)) {
        const auto alive = Alive();
        TWinControl::KeyDown(key, shift);
        if (*alive && key != 0) PickItem(itemIndex_ + (key == VK_DOWN ? 1 : -1));
        return;
    }
    TCustomMaskEdit::KeyDown(key, shift);
}

void TwwDBCustomComboBox::KeyPress(char& key) {
    if (key == 0x1B || (style_ == csDropDownList && static_cast<unsigned char>(key) >= ' ')) {
        const auto alive = Alive();
        TWinControl::KeyPress(key);
        if (!*alive || key == 0) return;
        if (key == 0x1B) {
            DataLink().Reset();
            SelectAll();
        } else {
            PickItem(
                NextItemByLetter(items_->Count(), itemIndex_, key, [this](int i) { return ShownText(i); }));
        }
        key = 0;
        return;
    }
    TCustomMaskEdit::KeyPress(key);
}

void TwwDBCustomComboBox::ShowField() {
    const TField* field = Field();
    const std::string value = field ? field->Text() : std::string();
    const int32_t index = IndexOfValue(value);
    SetText(index >= 0 ? ShownText(index) : value);
    itemIndex_ = index;
}

void TwwDBCustomComboBox::WriteField() {
    Field()->SetText(itemIndex_ >= 0 ? StoredValue(itemIndex_) : Text());
}

int32_t TwwDBCustomComboBox::IndexOfValue(const std::string& value) const {
    for (int32_t i = 0; i < items_->Count(); ++i)
        if (StoredValue(i) == value) return i;
    return -1;
}

QVR_PUBLISHED(TwwDBComboBox, p) {}

}  // namespace platform
