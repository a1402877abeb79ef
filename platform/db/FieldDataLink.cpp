#include "platform/db/FieldDataLink.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/vcl/PropertyBuilder.h"

namespace platform {

QVR_PUBLISHED(TFieldDataLink, p) {}

void TFieldDataLink::SetFieldName(const std::string& name) {
    if (name == fieldName_) return;
    fieldName_ = name;
    UpdateField();
}

bool TFieldDataLink::CanModify() const {
    return !ReadOnly() && field_ && field_->CanModify();
}

bool TFieldDataLink::Edit() {
    if (CanModify()) TDataLink::Edit();
    return Editing();
}

void TFieldDataLink::Reset() {
    RecordChanged(nullptr);
}

void TFieldDataLink::UpdateField() {
    TField* field = Active() && !fieldName_.empty() ? DataSet()->FindField(fieldName_) : nullptr;
    if (field == field_) return;
    field_ = field;
    RecordChanged(nullptr);
}

void TFieldDataLink::ActiveChanged() {
    UpdateField();
    OnActiveChange(this);
}

void TFieldDataLink::EditingChanged() {
    OnEditingChange(this);
}

void TFieldDataLink::LayoutChanged() {
    // The field may show its value otherwise now (a display handler attached, a new format): the
    // control reads it anew, as when it was first bound.
    field_ = nullptr;
    UpdateField();
}

void TFieldDataLink::RecordChanged(TField* field) {
    if (field && field != field_) return;
    OnDataChange(this);
    modified_ = false;
}

void TFieldDataLink::UpdateData() {
    if (!modified_) return;
    if (field_) OnUpdateData(this);
    modified_ = false;
}

}  // namespace platform
