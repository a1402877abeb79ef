/*
 * Owns a field data link tied to the control and forwards DataSource, DataField and Field to it.
 * The destructor empties the link's events before leaving the data source. WriteOnExit has the
 * link write the record's pending change and puts the focus back on the control when that throws.
 */
#include "platform/vcl/FieldBinding.h"

#include "platform/db/FieldDataLink.h"
#include "platform/vcl/WinControl.h"

namespace platform {

// The link is told its control as it is made, before any data source is set.
FieldBinding::FieldBinding(TComponent& control) : link_(std::make_unique<TFieldDataLink>()) {
    link_->SetControl(&control);
}

FieldBinding::~FieldBinding() {
    // The control is partly gone already: leaving the data source must not call back into it.
    link_->OnDataChange = TNotifyEvent();
    link_->OnEditingChange = TNotifyEvent();
    link_->OnUpdateData = TNotifyEvent();
    link_->OnActiveChange = TNotifyEvent();
    link_->SetDataSource(nullptr);
}

TDataSource* FieldBinding::DataSource() const {
    return link_->DataSource();
}

void FieldBinding::SetDataSource(TDataSource* dataSource) {
    link_->SetDataSource(dataSource);
}

const std::string& FieldBinding::DataField() const {
    return link_->FieldName();
}

void FieldBinding::SetDataField(const std::string& name) {
    link_->SetFieldName(name);
}

TField* FieldBinding::Field() const {
    return link_->Field();
}

void FieldBinding::WriteOnExit(TWinControl& control) {
    try {
        // Any exception from writing into the field is caught only to refocus the control.
        link_->UpdateRecord();
    } catch (...) {
        // The focus returns only when the control can take it; the same exception is rethrown
        // either way.
        if (control.CanFocus()) control.SetFocus();
        throw;
    }
}

}  // namespace platform
