#pragma once
// The data link of a control bound to one field by DataSource + DataField. The control hears of
// changes through the link's events and writes its text back in OnUpdateData.

#include "platform/db/DataLink.h"
#include "platform/vcl/Event.h"

#include <string>

namespace platform {

class TComponent;

class TFieldDataLink : public TDataLink {
    QVR_CLASS(TFieldDataLink, TDataLink)

  public:
    TFieldDataLink() = default;

    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& name);
    /// The bound field while the dataset is open and has it; nullptr otherwise.
    TField* Field() const { return field_; }
    /// The control the link belongs to.
    TComponent* Control() const { return control_; }
    void SetControl(TComponent* control) { control_ = control; }

    /// The field exists and may be written.
    bool CanModify() const;
    /// Starts editing when the field may be written; whether the dataset is editing.
    bool Edit() override;
    /// The control's text changed; OnUpdateData will be asked to write it.
    void Modified() { modified_ = true; }
    bool IsModified() const { return modified_; }
    /// Drops the control's change: the control shows the field again.
    void Reset();

    TNotifyEvent OnDataChange;
    TNotifyEvent OnEditingChange;
    TNotifyEvent OnUpdateData;
    TNotifyEvent OnActiveChange;

  protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void LayoutChanged() override;
    void RecordChanged(TField* field) override;
    void UpdateData() override;

  private:
    void UpdateField();

    std::string fieldName_;
    TField* field_ = nullptr;
    TComponent* control_ = nullptr;
    bool modified_ = false;
};

}  // namespace platform
