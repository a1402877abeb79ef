#pragma once
// Data-aware radio groups, Delphi's TDBRadioGroup. Each button stands for a value: its line of Values,
// or its caption when Values has no line for it. The button of the field's text is checked (none when
// no button has it); a click is taken only when the record can be edited, and the chosen value goes
// into the field when the focus leaves or the record is posted.

#include "platform/vcl/FieldBinding.h"
#include "platform/vcl/RadioGroup.h"

#include <memory>
#include <string>

namespace platform {

class TStrings;
class TStringList;

class TDBRadioGroup : public TCustomRadioGroup, public FieldBinding {
    QVR_CLASS(TDBRadioGroup, TCustomRadioGroup)

  public:
    explicit TDBRadioGroup(TComponent* owner);
    ~TDBRadioGroup() override;

    TStrings* Values() const;
    /// Copies `values`.
    void SetValues(TStrings* values);
    /// The value of the checked button; setting it checks the button of that value.
    const std::string& Value() const { return value_; }
    void SetValue(const std::string& value);
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);

    /// Starts editing the record; false when it cannot be edited.
    bool CanModify() override;

  protected:
    void Click() override;
    void DoExit() override;

  private:
    std::string ButtonValue(int index) const;

    std::unique_ptr<TStringList> values_;
    std::string value_;
    bool settingValue_ = false;
};

}  // namespace platform
