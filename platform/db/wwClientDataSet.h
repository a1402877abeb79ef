#pragma once
// The grid package's client dataset: a client dataset that also tells the package's grids and
// dialogs how to show fields (ControlType lines "FIELD;Type;Parameter", such as
// "MR001;CustomEdit;cboMR001G" or "FLAG;CheckBox;Y;N") and whether entries are checked against the
// fields' edit masks (ValidateWithMask, kept for the controls that do the checking).

#include "platform/db/ClientDataSet.h"
#include "platform/vcl/StringList.h"

#include <memory>

namespace platform {

class TwwClientDataSet : public TClientDataSet {
    QVR_CLASS(TwwClientDataSet, TClientDataSet)

  public:
    explicit TwwClientDataSet(TComponent* owner) : TClientDataSet(owner) {}

    TStringList* ControlType() const { return controlType_.get(); }
    void SetControlType(TStringList* lines) { controlType_->Assign(*lines); }
    bool ValidateWithMask() const { return validateWithMask_; }
    void SetValidateWithMask(bool validate) { validateWithMask_ = validate; }

  private:
    std::unique_ptr<TStringList> controlType_ = std::make_unique<TStringList>();
    bool validateWithMask_ = false;
};

}  // namespace platform
