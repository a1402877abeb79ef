/*
 * Ties a radio group to a field: the data link's change event checks the button whose value
 * matches the field's text, and its update event writes value_ back into the field. Clicks update
 * value_ and mark the record modified. Checks made by the program are kept apart from clicks by
 * settingValue_.
 */
#include "platform/vcl/DBRadioGroup.h"

#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDataLink.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/ScopedFlag.h"
#include "platform/vcl/StringList.h"

namespace platform {

QVR_PUBLISHED(TDBRadioGroup, p) {
    p.Property("DataField", &TDBRadioGroup::DataField, &TDBRadioGroup::SetDataField);
    p.Object("DataSource", &TDBRadioGroup::DataSource, &TDBRadioGroup::SetDataSource);
    p.Property("ReadOnly", &TDBRadioGroup::ReadOnly, &TDBRadioGroup::SetReadOnly);
    p.Object("Values", &TDBRadioGroup::Values, &TDBRadioGroup::SetValues);
}

TDBRadioGroup::TDBRadioGroup(TComponent* owner)
    : TCustomRadioGroup(owner),
      FieldBinding(static_cast<TComponent&>(*this)),
      values_(std::make_unique<TStringList>()) {
    // A missing field reads as empty text, which normally leaves no button checked.
    DataLink().OnDataChange = [this](TObject*) { SetValue(Field() ? Field()->Text() : std::string()); };
    DataLink().OnUpdateData = [this](TObject*) { Field()->SetText(value_); };
}

TDBRadioGroup::~TDBRadioGroup() = default;

TStrings* TDBRadioGroup::Values() const {
    return values_.get();
}

void TDBRadioGroup::SetValues(TStrings* values) {
    if (values) values_->Assign(*values);
    // Reset re-reads the field, so the checked button follows the new values.
    DataLink().Reset();
}

void TDBRadioGroup::SetValue(const std::string& value) {
    value_ = value;
    int index = -1;
    for (int i = 0; i < ButtonCount(); ++i)
        if (ButtonValue(i) == value) {
            index = i;
            break;
        }
    // The flag stays raised while SetItemIndex runs, so the Click it may cause does not mark the
    // record modified.
    ScopedFlag setting(settingValue_);
    SetItemIndex(index);
}

bool TDBRadioGroup::ReadOnly() const {
    return DataLink().ReadOnly();
}

void TDBRadioGroup::SetReadOnly(bool readOnly) {
    DataLink().SetReadOnly(readOnly);
}

bool TDBRadioGroup::CanModify() {
    return DataLink().Edit();
}

void TDBRadioGroup::Click() {
    if (settingValue_) return;
    const auto alive = Alive();
    TCustomRadioGroup::Click();
    // The inherited Click may run a handler that destroys this control, so nothing is touched
    // after that.
    if (!*alive) return;
    if (ItemIndex() >= 0) value_ = ButtonValue(ItemIndex());
    if (DataLink().Editing()) DataLink().Modified();
}

void TDBRadioGroup::DoExit() {
    WriteOnExit(*this);
    TCustomRadioGroup::DoExit();
}

std::string TDBRadioGroup::ButtonValue(int index) const {
    // Example: with Values {"M", ""} and captions Male, Female, Other, the buttons stand for "M",
    // "Female" and "Other".
    if (index < values_->Count() && !values_->Strings(index).empty()) return values_->Strings(index);
    return Items()->Strings(index);
}

}  // namespace platform
