/*
 * Space on key-up clicks any button control. TButton claims Enter and Esc from CM_DIALOGKEY by
 * setting Result to 1.
 */
#include "platform/vcl/Button.h"

#include "platform/vcl/Form.h"
#include "platform/vcl/PropertyBuilder.h"

namespace platform {

QVR_PUBLISHED(TButtonControl, p) {}

TButtonControl::TButtonControl(TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
}

void TButtonControl::KeyUp(uint16_t& key, TShiftState shift) {
    // The inherited handler may free the control, so the click waits on the alive flag.
    const auto alive = Alive();
    TWinControl::KeyUp(key, shift);
    if (!*alive) return;
    if (key == VK_SPACE && shift.Empty()) UserClick();
}

QVR_PUBLISHED(TButton, p) {
    p.Property("Cancel", &TButton::Cancel, &TButton::SetCancel);
    p.Property("Caption", CaptionType(), &TButton::Caption, &TButton::SetCaption);
    p.Property("Default", &TButton::Default, &TButton::SetDefault);
    p.Property("ModalResult", ModalResultType(), &TButton::ModalResult, &TButton::SetModalResult);
}

TButton::TButton(TComponent* owner) : TButtonControl(owner) {
    SetBounds(0, 0, 75, 25);
}

void TButton::Click() {
    // Set before the inherited click fires OnClick, so a handler sees the new result and may
    // change it.
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(modalResult_);
    TButtonControl::Click();
}

void TButton::WndProc(TMessage& message) {
    // Responds only to unshifted keys, and only for a button that can take the focus.
    if (message.Msg == CM_DIALOGKEY && KeyDataToShiftState(message.LParam).Empty() && CanFocus()) {
        const auto key = static_cast<uint16_t>(message.WParam);
        if ((key == VK_RETURN && IsActive()) || (key == VK_ESCAPE && cancel_)) {
            Click();
            message.Result = 1;
            return;
        }
    }
    TButtonControl::WndProc(message);
}

bool TButton::IsActive() const {
    const TCustomForm* form = GetParentForm(this);
    const TWinControl* focused = form ? form->ActiveControl() : nullptr;
    // A focused button is the only active one; with the focus elsewhere, the Default button is.
    return dynamic_cast<const TButton*>(focused) ? focused == this : default_;
}

}  // namespace platform
