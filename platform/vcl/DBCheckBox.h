#pragma once
// Data-aware check boxes, Delphi's TDBCheckBox. The box is checked when the field's text matches
// ValueChecked, unchecked when it matches ValueUnchecked (each may list several values separated by
// ";", compared ignoring case; Boolean fields use their value) and grey otherwise or when the field is
// null. A click toggles only when the record can be edited; the state goes into the field (the first
// listed value) when the focus leaves or the record is posted.

#include "platform/vcl/CheckBox.h"
#include "platform/vcl/FieldBinding.h"

#include <string>

namespace platform {

class TDBCheckBox : public TCustomCheckBox, public FieldBinding {
    QVR_CLASS(TDBCheckBox, TCustomCheckBox)

  public:
    explicit TDBCheckBox(TComponent* owner);

    const std::string& ValueChecked() const { return valueChecked_; }
    void SetValueChecked(const std::string& value);
    const std::string& ValueUnchecked() const { return valueUnchecked_; }
    void SetValueUnchecked(const std::string& value);
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);

  protected:
    void Toggle() override;
    void DoExit() override;

  private:
    TCheckBoxState FieldState() const;
    void WriteField();

    std::string valueChecked_ = "True";
    std::string valueUnchecked_ = "False";
};

}  // namespace platform
