#pragma once
// Push buttons, Delphi's TButtonControl and TButton. Clicking a button sets its form's ModalResult to
// the button's (which ends a modal loop when it is not mrNone), then fires OnClick. Enter clicks the
// focused button, or the Default button while the focus is on a control that is no button; Esc clicks
// the Cancel button.

#include "platform/vcl/WinControl.h"

namespace platform {

/// The base of buttons, check boxes and radio buttons.
class TButtonControl : public TWinControl {
    QVR_CLASS(TButtonControl, TWinControl)

  public:
    /// A tab stop.
    explicit TButtonControl(TComponent* owner);

  protected:
    /// Space clicks the control as a mouse click does.
    void KeyUp(uint16_t& key, TShiftState shift) override;
};

class TButton : public TButtonControl {
    QVR_CLASS(TButton, TButtonControl)

  public:
    /// 75 by 25.
    explicit TButton(TComponent* owner);

    bool Default() const { return default_; }
    void SetDefault(bool value) { default_ = value; }
    bool Cancel() const { return cancel_; }
    void SetCancel(bool value) { cancel_ = value; }
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult modalResult) { modalResult_ = modalResult; }

    void Click() override;
    void WndProc(TMessage& message) override;

  private:
    /// Enter clicks this button now.
    bool IsActive() const;

    bool default_ = false;
    bool cancel_ = false;
    TModalResult modalResult_ = mrNone;
};

}  // namespace platform
