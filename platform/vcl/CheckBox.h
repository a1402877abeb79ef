#pragma once
// Check boxes and radio buttons: Delphi's TCustomCheckBox, TCheckBox and TRadioButton. Their state
// changes fire OnClick, whether the user or the program changes it; a click toggles a check box
// (through grey when AllowGrayed) and checks a radio button, which unchecks the radio buttons beside it.

#include "platform/vcl/Button.h"

namespace platform {

class TCustomCheckBox : public TButtonControl {
    QVR_CLASS(TCustomCheckBox, TButtonControl)

  public:
    /// 97 by 17.
    explicit TCustomCheckBox(TComponent* owner);

    bool Checked() const { return state_ == cbChecked; }
    void SetChecked(bool checked) { SetState(checked ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return state_; }
    void SetState(TCheckBoxState state);
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool allowGrayed) { allowGrayed_ = allowGrayed; }
    /// The side of the box the caption stands on.
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment) { alignment_ = alignment; }

  protected:
    /// The next state: unchecked, checked, grey (when allowed), unchecked.
    virtual void Toggle();
    void UserClick() override { Toggle(); }

  private:
    TCheckBoxState state_ = cbUnchecked;
    bool allowGrayed_ = false;
    TAlignment alignment_ = taRightJustify;
};

class TCheckBox : public TCustomCheckBox {
    QVR_CLASS(TCheckBox, TCustomCheckBox)

  public:
    using TCustomCheckBox::TCustomCheckBox;
};

class TRadioButton : public TButtonControl {
    QVR_CLASS(TRadioButton, TButtonControl)

  public:
    /// 113 by 17.
    explicit TRadioButton(TComponent* owner);

    bool Checked() const { return checked_; }
    /// Checking unchecks the other radio buttons of the same parent; a checked radio button is the
    /// group's tab stop.
    void SetChecked(bool checked);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment) { alignment_ = alignment; }

  protected:
    void UserClick() override { SetChecked(true); }
    uint32_t DialogCodes() const override { return 0; }

  private:
    bool checked_ = false;
    TAlignment alignment_ = taRightJustify;
};

}  // namespace platform
