/*
 * Keeps a check box and a database field in step through the FieldBinding's data link. A data
 * change recomputes the box's state from the field, and an update request writes the state back. A
 * user's toggle first asks the link to put the record into edit state, then reports the change as
 * a modification.
 */
#include "platform/vcl/DBCheckBox.h"

#include "platform/core/AnsiString.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDataLink.h"
#include "platform/vcl/PropertyBuilder.h"

namespace platform {
namespace {

// Splits values at each ';', trims each piece and compares it with text, ignoring case. Example:
// values "Yes; Y" and text "y": "Yes" fails, 4 characters are dropped, "Y" matches and the result
// is true.
bool Matches(std::string_view values, std::string_view text) {
    while (true) {
        const size_t separator = values.find(';');
        if (SameText(TrimmedView(values.substr(0, separator)), text)) return true;
        if (separator == std::string_view::npos) return false;
        values.remove_prefix(separator + 1);
    }
}

// The value that is written to the field is the trimmed text before the first ';'. "Yes; Y" gives
// "Yes", and a list without ';' is used whole.
std::string FirstValue(const std::string& values) {
    return Trim(std::string_view(values).substr(0, values.find(';')));
}

}  // namespace

QVR_PUBLISHED(TDBCheckBox, p) {
    p.Property("DataField", &TDBCheckBox::DataField, &TDBCheckBox::SetDataField);
    p.Object("DataSource", &TDBCheckBox::DataSource, &TDBCheckBox::SetDataSource);
    p.Property("ReadOnly", &TDBCheckBox::ReadOnly, &TDBCheckBox::SetReadOnly);
    p.Property("ValueChecked", &TDBCheckBox::ValueChecked, &TDBCheckBox::SetValueChecked);
    p.Property("ValueUnchecked", &TDBCheckBox::ValueUnchecked, &TDBCheckBox::SetValueUnchecked);
}

TDBCheckBox::TDBCheckBox(TComponent* owner)
    : TCustomCheckBox(owner), FieldBinding(static_cast<TComponent&>(*this)) {
    // The box stays grey until the link delivers a record.
    SetState(cbGrayed);
    DataLink().OnDataChange = [this](TObject*) { SetState(FieldState()); };
    DataLink().OnUpdateData = [this](TObject*) { WriteField(); };
}

void TDBCheckBox::SetValueChecked(const std::string& value) {
    valueChecked_ = value;
    // The link is reset after the list changes so that it can refresh the box against the new
    // values. SetValueUnchecked does the same.
    DataLink().Reset();
}

void TDBCheckBox::SetValueUnchecked(const std::string& value) {
    valueUnchecked_ = value;
    DataLink().Reset();
}

bool TDBCheckBox::ReadOnly() const {
    return DataLink().ReadOnly();
}

void TDBCheckBox::SetReadOnly(bool readOnly) {
    DataLink().SetReadOnly(readOnly);
}

void TDBCheckBox::Toggle() {
    // When the link cannot enter edit state the click changes nothing. Modified follows the toggle
    // so the link knows there is data to write.
    if (!DataLink().Edit()) return;
    TCustomCheckBox::Toggle();
    DataLink().Modified();
}

void TDBCheckBox::DoExit() {
    WriteOnExit(*this);
    TCustomCheckBox::DoExit();
}

// The order matters. No field or a null field gives grey, and Boolean fields use their value
// instead of the lists. Otherwise the checked list is tried before the unchecked one. Example:
// ValueChecked "T;Y" and ValueUnchecked "F;N": text "n" gives cbUnchecked and "x" gives cbGrayed.
TCheckBoxState TDBCheckBox::FieldState() const {
    const TField* field = Field();
    if (!field || field->IsNull()) return cbGrayed;
    if (field->DataType() == ftBoolean) return field->AsBoolean() ? cbChecked : cbUnchecked;
    const std::string text = field->Text();
    if (Matches(valueChecked_, text)) return cbChecked;
    return Matches(valueUnchecked_, text) ? cbUnchecked : cbGrayed;
}

void TDBCheckBox::WriteField() {
    TField* field = Field();
    // Grey writes null. Any other state writes either the Boolean value or the first value of the
    // matching list.
    if (State() == cbGrayed)
        field->Clear();
    else if (field->DataType() == ftBoolean)
        field->SetAsBoolean(Checked());
    else
        field->SetText(FirstValue(Checked() ? valueChecked_ : valueUnchecked_));
}

}  // namespace platform
