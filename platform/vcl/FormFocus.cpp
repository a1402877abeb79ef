// The focus inside a form and the form's activation.

#include "platform/vcl/Form.h"

#include "platform/core/Exceptions.h"
#include "platform/vcl/Screen.h"

namespace platform {
namespace {

// Every focus request refused in this file raises this same EInvalidOperation.
[[noreturn]] void RaiseCannotFocus() {
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
}

}  // namespace

void TCustomForm::SetActiveControl(TWinControl* control) {
    // Nothing changes when the control is already the active one and either the form is not active
    // or the focus already sits on it, the form itself standing in for nullptr. While the form is
    // loading, a control that cannot take the focus yet is still accepted.
    if (control == activeControl_ && (!Active() || focusedControl_ == (control ? control : this))) return;
    if (control && (control == this || GetParentForm(control) != this ||
                    (!ComponentState().Contains(csLoading) && !control->CanFocus())))
        RaiseCannotFocus();
    activeControl_ = control;
    if (Active()) SetFocusedControl(control ? control : this);
}

void TCustomForm::FocusControl(TWinControl* control) {
    const bool wasActive = Active();
    SetActiveControl(control);
    if (!wasActive && Visible()) Screen().ActivateForm(this);
}

bool TCustomForm::SetFocusedControl(TWinControl* control) {
    // Every move bumps focusCount_. When an exit or enter handler starts another move, the count
    // no longer matches and this older move stops, returning false.
    const int count = ++focusCount_;
    // Focusing the form itself is recorded as an empty ActiveControl.
    activeControl_ = control != this ? control : nullptr;
    if (!focusedControl_) focusedControl_ = this;
    // Lets each step notice when an OnExit or OnEnter handler has freed the target control.
    const auto target = control->Alive();
    // Out of the controls that do not hold the new one, innermost first...
    while (focusedControl_ && !focusedControl_->ContainsControl(control)) {
        TWinControl* leaving = focusedControl_;
        focusedControl_ = leaving->Parent();
        leaving->Perform(CM_EXIT);
        if (count != focusCount_ || !*target) return false;
    }
    // ...then into the ones that lead to it, outermost first.
    while (focusedControl_ && focusedControl_ != control) {
        TWinControl* entering = control;
        while (entering->Parent() != focusedControl_) entering = entering->Parent();
        focusedControl_ = entering;
        entering->Perform(CM_ENTER);
        if (count != focusCount_ || !*target) return false;
    }
    return true;
}

void TCustomForm::DefocusControl(TWinControl* control, bool removing) {
    // A removed control that holds the focus hands it to its parent without firing CM_EXIT, so
    // focusedControl_ never points into a control that is going away.
    if (removing && control->ContainsControl(focusedControl_)) focusedControl_ = control->Parent();
    if (!control->ContainsControl(activeControl_)) return;
    // During destruction only the field is cleared, so SetActiveControl does not refocus a form
    // that is being torn down.
    if (ComponentState().Contains(csDestroying))
        activeControl_ = nullptr;
    else
        SetActiveControl(nullptr);
}

bool TCustomForm::Active() const {
    return Screen().ActiveForm() == this;
}

bool TCustomForm::Focused() const {
    return Active() && !activeControl_;
}

bool TCustomForm::CanFocus() const {
    return Visible() && Enabled();
}

void TCustomForm::SetFocus() {
    if (Active()) return;
    if (!CanFocus()) RaiseCannotFocus();
    Screen().ActivateForm(this);
}

void TCustomForm::Activate() {
    // With no active control, the first tab stop gets the focus.
    if (!activeControl_) activeControl_ = FindNextControl(nullptr, true, true, false);
    const auto alive = Alive();
    OnActivate(this);
    // OnActivate may free this form or activate another, so the focus only moves when the form is
    // still alive and still active.
    if (*alive && Active()) SetFocusedControl(activeControl_ ? activeControl_ : this);
}

void TCustomForm::Deactivate() {
    OnDeactivate(this);
}

}  // namespace platform
