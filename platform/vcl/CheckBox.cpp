/*
 * Registers the published properties of the check box and radio button classes and carries out
 * their state changes. TCustomCheckBox keeps a three-valued state: SetState repaints and fires
 * Click only on a real change, and Toggle, the user's click, cycles through the states by way of
 * SetState. TRadioButton::SetChecked, when checking, unchecks every other radio button under the
 * same parent and then fires Click.
 */
#include "platform/vcl/CheckBox.h"

#include "platform/vcl/PropertyBuilder.h"

namespace platform {

QVR_PUBLISHED(TCustomCheckBox, p) {
    p.Property("Alignment", AlignmentType(), &TCustomCheckBox::Alignment, &TCustomCheckBox::SetAlignment);
    p.Property("AllowGrayed", &TCustomCheckBox::AllowGrayed, &TCustomCheckBox::SetAllowGrayed);
    p.Property("Caption", CaptionType(), &TCustomCheckBox::Caption, &TCustomCheckBox::SetCaption);
    p.Property("Checked", &TCustomCheckBox::Checked, &TCustomCheckBox::SetChecked);
    p.Property("State", CheckBoxStateType(), &TCustomCheckBox::State, &TCustomCheckBox::SetState);
}

TCustomCheckBox::TCustomCheckBox(TComponent* owner) : TButtonControl(owner) {
    SetBounds(0, 0, 97, 17);
}

void TCustomCheckBox::SetState(TCheckBoxState state) {
    // The early return keeps a repeated assignment from firing OnClick: setting Checked to true on
    // a box that is already checked does nothing.
    if (state == state_) return;
    state_ = state;
    Invalidate();
    // Click comes after state_ is stored, so a handler that reads State sees the new value.
    Click();
}

void TCustomCheckBox::Toggle() {
    switch (state_) {
        case cbUnchecked:
            // From unchecked the box goes grey only when AllowGrayed is set; with it off, the
            // cycle is just unchecked, checked, unchecked.
            SetState(allowGrayed_ ? cbGrayed : cbChecked);
            break;
        case cbChecked:
            SetState(cbUnchecked);
            break;
        // Grey goes to checked, which closes the cycle unchecked, grey, checked, unchecked.
        default:
            SetState(cbChecked);
            break;
    }
}

QVR_PUBLISHED(TCheckBox, p) {}

QVR_PUBLISHED(TRadioButton, p) {
    p.Property("Alignment", AlignmentType(), &TRadioButton::Alignment, &TRadioButton::SetAlignment);
    p.Property("Caption", CaptionType(), &TRadioButton::Caption, &TRadioButton::SetCaption);
    p.Property("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked);
}

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner) {
    SetBounds(0, 0, 113, 17);
}

void TRadioButton::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    // A checked button takes the tab stop and an unchecked one gives it up, so Tab lands on the
    // group's selection.
    SetTabStop(checked);
    Invalidate();
    // Unchecking stops here, with no sibling changes and no Click, which is why the siblings
    // unchecked below fire no Click.
    if (!checked) return;
    // Only TRadioButton children of the same parent count as siblings; without a parent only this
    // button changes. Siblings that are already unchecked return at once from SetChecked.
    if (TWinControl* parent = Parent())
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (auto* sibling = dynamic_cast<TRadioButton*>(parent->Controls(i)); sibling && sibling != this)
                sibling->SetChecked(false);
    Click();
}

}  // namespace platform
