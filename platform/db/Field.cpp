/*
 * Holds a column's metadata and reaches its value through the owning dataset. Reads go through
 * CurrentValue to the dataset's FieldValue, and writes go through ConvertValue to SetFieldValue.
 * The typed getters turn Null or Empty into zero, false or a default. Text goes through OnGetText
 * and OnSetText when they are assigned, otherwise through FormatText, NullText and ParseText,
 * which derived kinds override. Layout setters send deLayoutChange through the dataset, while
 * name, kind and size can change only while the dataset is closed.
 */
#include "platform/db/Field.h"

#include "platform/core/Exceptions.h"
#include "platform/db/DataSet.h"
#include "platform/db/StoredValue.h"
#include "platform/vcl/PropertyBuilder.h"

namespace platform {

QVR_PUBLISHED(TField, p) {
    p.Property("FieldName", &TField::FieldName, &TField::SetFieldName);
    p.Property("DisplayLabel", &TField::DisplayLabel, &TField::SetDisplayLabel);
    p.Property("DisplayWidth", &TField::DisplayWidth, &TField::SetDisplayWidth);
    p.Property("Visible", &TField::Visible, &TField::SetVisible);
    p.Property("ReadOnly", &TField::ReadOnly, &TField::SetReadOnly);
    p.Property("Required", &TField::Required, &TField::SetRequired);
    p.Property("Index", &TField::Index, &TField::SetIndex);
    p.Property("FieldKind", FieldKindType(), &TField::FieldKind, &TField::SetFieldKind);
    // Without a setter, DataType is read-only to the property system. Both enum properties use
    // type information, so they stream by name.
    p.Property("DataType", FieldTypeType(), &TField::DataType, nullptr);
    p.Property("EditMask", &TField::EditMask, &TField::SetEditMask);
    p.Event("OnChange", &TField::OnChange);
    p.Event("OnValidate", &TField::OnValidate);
    p.Event("OnGetText", &TField::OnGetText);
    p.Event("OnSetText", &TField::OnSetText);
}

TField::TField(TComponent* owner, TFieldType dataType) : TComponent(owner), dataType_(dataType) {}

TField::~TField() {
    // Leaving the dataset's field list means the dataset never holds a destroyed field.
    SetDataSet(nullptr);
}

void TField::SetDataSet(TDataSet* dataSet) {
    if (dataSet == dataSet_) return;
    // If AddField throws, dataSet_ is unchanged and the field stays in its old dataset.
    if (dataSet) dataSet->AddField(this);
    if (dataSet_) dataSet_->RemoveField(this);
    dataSet_ = dataSet;
}

void TField::SetFieldName(const std::string& name) {
    // Renaming is allowed when there is no dataset or the dataset is closed.
    if (dataSet_ && dataSet_->Active())
        throw EDatabaseError("Cannot perform this operation on an open dataset");
    fieldName_ = name;
}

void TField::SetFieldKind(TFieldKind kind) {
    if (dataSet_ && dataSet_->Active())
        throw EDatabaseError("Cannot perform this operation on an open dataset");
    fieldKind_ = kind;
}

void TField::SetSize(int size) {
    if (dataSet_ && dataSet_->Active())
        throw EDatabaseError("Cannot perform this operation on an open dataset");
    size_ = size;
}

void TField::SetDisplayLabel(const std::string& label) {
    // Storing the field name itself keeps following renames, as an unset label does.
    displayLabel_ = label == fieldName_ ? std::string() : label;
    LayoutChanged();
}

void TField::SetDisplayWidth(int width) {
    displayWidth_ = width;
    LayoutChanged();
}

void TField::SetVisible(bool visible) {
    // An unchanged visibility sends no layout event, but width and label always send one.
    if (visible == visible_) return;
    visible_ = visible;
    LayoutChanged();
}

int TField::Index() const {
    return dataSet_ ? dataSet_->IndexOfField(this) : -1;
}

void TField::SetIndex(int index) {
    if (dataSet_) dataSet_->MoveField(this, index);
}

void TField::LayoutChanged() {
    if (dataSet_) dataSet_->DataEvent(deLayoutChange);
}

// ---- value

Variant TField::Value() const {
    return CurrentValue();
}

const Variant& TField::CurrentValue() const {
    static const Variant null = Variant::Null();
    // The shared static Null keeps the returned reference valid when there is no dataset.
    return dataSet_ ? dataSet_->FieldValue(*this) : null;
}

void TField::SetValue(const Variant& value) {
    if (!dataSet_) throw EDatabaseError("Field '" + DisplayName() + "' has no dataset");
    // If ConvertValue throws, SetFieldValue is never called.
    dataSet_->SetFieldValue(*this, ConvertValue(value));
}

Variant TField::OldValue() const {
    return dataSet_ ? dataSet_->FieldOldValue(*this) : Variant::Null();
}

bool TField::CanModify() const {
    if (readOnly_ || !dataSet_ || !dataSet_->Active()) return false;
    // Calculated fields stay writable even when the dataset itself cannot be modified.
    return IsCalculated() || dataSet_->CanModify();
}

Variant TField::ConvertValue(const Variant& value) const {
    return ToStoredValue(dataType_, value);
}

Variant TField::ParseText(const std::string& text) const {
    // An empty text becomes Null; string kinds override this.
    if (text.empty()) return Variant::Null();
    return Variant(text);
}

std::string TField::GetAsString() const {
    return CurrentValue().ToStr();
}

int32_t TField::AsInteger() const {
    const Variant& value = CurrentValue();
    // Null or Empty reads as 0 rather than being converted.
    return value.IsEmptyOrNull() ? 0 : value.AsInteger();
}

double TField::AsFloat() const {
    const Variant& value = CurrentValue();
    return value.IsEmptyOrNull() ? 0.0 : value.AsFloat();
}

Currency TField::AsCurrency() const {
    const Variant& value = CurrentValue();
    return value.IsEmptyOrNull() ? Currency{} : value.AsCurrency();
}

bool TField::AsBoolean() const {
    const Variant& value = CurrentValue();
    return !value.IsEmptyOrNull() && value.AsBoolean();
}

TDateTime TField::AsDateTime() const {
    const Variant& value = CurrentValue();
    return value.IsEmptyOrNull() ? 0.0 : value.AsDateTime();
}

// ---- text

std::string TField::Text() const {
    std::string text;
    if (OnGetText)
        OnGetText(const_cast<TField*>(this), text, false);
    else
        text = IsNull() ? NullText() : FormatText(false);
    return text;
}

std::string TField::DisplayText() const {
    std::string text;
    if (OnGetText)
        OnGetText(const_cast<TField*>(this), text, true);
    else
        text = IsNull() ? NullText() : FormatText(true);
    return text;
}

void TField::SetText(const std::string& text) {
    // With OnSetText assigned, the text is stored only if the handler does it.
    if (OnSetText)
        OnSetText(this, text);
    else
        SetAsString(text);
}

}  // namespace platform
