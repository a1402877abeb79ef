/*
 * TF2Button's published properties and its attachment to one control. SetF2Control refuses a
 * control another TF2Button holds, moves the free notification from the old control to the new
 * one, and Notification clears the pointer when that control is removed, so f2Control_ never
 * outlives it. Place draws the button as a square as high as the control, gap pixels right of it.
 * Click runs the base click first and only then asks for the control's lookup.
 */
#include "framework/controls/F2Button.h"

#include "framework/controls/AttachedControls.h"
#include "platform/core/DesignText.h"
#include "platform/vcl/MessageDialogs.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/WinControl.h"

namespace framework {

using namespace platform;

QVR_PUBLISHED(TF2Button, p) {
    p.Property("AutoAlign", &TF2Button::AutoAlign, &TF2Button::SetAutoAlign);
    p.Object("F2Control", &TF2Button::F2Control, &TF2Button::SetF2Control);
    p.Property("Gap", &TF2Button::Gap, &TF2Button::SetGap);
}

TF2Button::TF2Button(TComponent* owner) : TGSpeedButton(owner) {
    SetFlat(true);
    SetGlyphIndex(8);
}

void TF2Button::SetAutoAlign(bool autoAlign) {
    autoAlign_ = autoAlign;
    Place();
}

void TF2Button::SetF2Control(TWinControl* control) {
    // Re-setting the same control is a no-op; null detaches.
    if (control && control == f2Control_) return;
    const auto buttonOf = [](const TComponent& other) -> const TWinControl* {
        const auto* button = dynamic_cast<const TF2Button*>(&other);
        return button ? button->F2Control() : nullptr;
    };
    if (AnotherIsAttached(*this, control, buttonOf)) {
        MessageDlg(DesignText("不能同时有两个 F2Button 指到同一个 Edit."), mtError, {mbOK});
        return;
    }
    // The old control stops notifying before the pointer changes, so its later removal cannot
    // clear the new one.
    if (f2Control_) f2Control_->RemoveFreeNotification(this);
    f2Control_ = control;
    if (control) control->FreeNotification(this);
    Place();
}

void TF2Button::SetGap(uint8_t gap) {
    gap_ = gap;
    Place();
}

void TF2Button::Place() {
    if (!f2Control_ || !autoAlign_) return;
    const TWinControl& control = *f2Control_;
    // E.g. an edit at left 10, width 120, height 21 and gap 2 gives a 21 x 21 button at left 132,
    // same top.
    SetBounds(control.Left() + control.Width() + gap_, control.Top(), control.Height(), control.Height());
}

void TF2Button::Click() {
    // The token is read after the base Click, which runs the OnClick handler, and the lookup runs
    // only while it is still true.
    const auto alive = Alive();
    TGSpeedButton::Click();
    if (*alive && f2Control_ && f2Control_->Enabled()) RequestLookup(*f2Control_);
}

void TF2Button::Notification(TComponent* component, TOperation operation) {
    TGSpeedButton::Notification(component, operation);
    // Forgets the control as it goes, so Place and Click never use a freed pointer.
    if (operation == opRemove && component == f2Control_) f2Control_ = nullptr;
}

}  // namespace framework
