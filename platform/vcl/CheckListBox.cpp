/*
 * Keeps a check state and an enabled flag for each item and turns mouse clicks and Space into
 * toggles. SetState and SetItemEnabled are the program's route: they store the value through At
 * and repaint, firing no event. ToggleByUser is the user's route, reached from MouseDown and
 * KeyPress after the base list box has handled the input, and only it fires OnClickCheck.
 */
#include "platform/vcl/CheckListBox.h"

#include "platform/vcl/PropertyBuilder.h"

namespace platform {

QVR_PUBLISHED(TCheckListBox, p) {
    p.Property("AllowGrayed", &TCheckListBox::AllowGrayed, &TCheckListBox::SetAllowGrayed);
    p.Event("OnClickCheck", &TCheckListBox::OnClickCheck);
}

void TCheckListBox::SetState(int index, TCheckBoxState state) {
    At(index).state = state;
    Invalidate();
}

void TCheckListBox::SetItemEnabled(int index, bool enabled) {
    At(index).enabled = enabled;
    Invalidate();
}

void TCheckListBox::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    const auto alive = Alive();
    TCustomListBox::MouseDown(button, shift, x, y);
    const int index = ItemAtPos({x, y});
    // The toggle needs the control still alive after the base handler, a left button, a hit item
    // and x inside the first ItemHeight pixels: with ItemHeight 16, a click at x 10 toggles and
    // one at x 20 only selects.
    if (*alive && button == mbLeft && index >= 0 && x < ItemHeight()) ToggleByUser(index);
}

void TCheckListBox::KeyPress(char& key) {
    const auto alive = Alive();
    TCustomListBox::KeyPress(key);
    if (!*alive) return;
    // Space acts on the current item as the base handler left it; ItemIndex -1 means no item, so
    // nothing toggles.
    if (key == ' ' && ItemIndex() >= 0) ToggleByUser(ItemIndex());
}

void TCheckListBox::ToggleByUser(int index) {
    Item& item = At(index);
    // Only the user is refused on disabled items; SetState still changes them.
    if (!item.enabled) return;
    switch (item.state) {
        case cbUnchecked:
            item.state = allowGrayed_ ? cbGrayed : cbChecked;
            break;
        case cbChecked:
            item.state = cbUnchecked;
            break;
        default:
            item.state = cbChecked;
            break;
    }
    Invalidate();
    OnClickCheck(this);
}

}  // namespace platform
