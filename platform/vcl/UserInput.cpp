/*
 * Imitates keyboard and mouse input without a screen by sending controls, through Perform, the
 * messages a window system would deliver. Keys go to the active form's focused control, or to the
 * form itself. Clicks first check that the control can be reached, activate its form, then send
 * the button sequence. A handler may free the control partway, so each sender takes an Alive()
 * token first and stops once the token reports the control gone. Menu clicks walk from the
 * top-level item down to the target, clicking each step.
 */
#include "platform/vcl/UserInput.h"

#include "platform/core/Exceptions.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/ScreenText.h"

#include <vector>

namespace platform {
namespace {

TWinControl& FocusedControl() {
    TCustomForm* form = Screen().ActiveForm();
    if (!form) throw EInvalidOperation("No form is active to take the input");
    // With no active control, the form itself receives the input.
    return form->ActiveControl() ? *form->ActiveControl() : *form;
}

// The character WM_CHAR carries for a key (TranslateMessage on a US keyboard); 0 for none.
char KeyChar(uint16_t key, TShiftState shift) {
    // Alt combinations type no character.
    if (shift.Contains(ssAlt)) return 0;
    const bool ctrl = shift.Contains(ssCtrl);
    const bool upper = shift.Contains(ssShift);
    switch (key) {
        case VK_BACK:
            // Ctrl+Backspace gives DEL (0x7F); plain Backspace gives 0x08.
            return ctrl ? 0x7F : 0x08;
        case VK_TAB:
            return ctrl ? 0 : 0x09;
        case VK_RETURN:
            // Ctrl+Enter yields line feed 0x0A instead of carriage return 0x0D.
            return ctrl ? 0x0A : 0x0D;
        case VK_ESCAPE:
            return ctrl ? 0 : 0x1B;
        case VK_SPACE:
            return ' ';
        case VK_MULTIPLY:
            return '*';
        case VK_ADD:
            return '+';
        case VK_SUBTRACT:
            return '-';
        case VK_DECIMAL:
            return '.';
        case VK_DIVIDE:
            return '/';
        default:
            break;
    }
    if (key >= 'A' && key <= 'Z') {
        // Ctrl+letter gives its control code: Ctrl+'C' is 'C' - 'A' + 1 = 3.
        if (ctrl) return static_cast<char>(key - 'A' + 1);
        // Letter key codes are the upper-case ASCII codes, so without Shift they are lowered: 'Q'
        // becomes 'q'.
        return static_cast<char>(upper ? key : key - 'A' + 'a');
    }
    if (key >= '0' && key <= '9') {
        if (ctrl) return 0;
        // Shift+digit picks the symbol at that digit's position: Shift+'2' gives '@'.
        return upper ? ")!@#$%^&*("[key - '0'] : static_cast<char>(key);
    }
    // Numpad digits type their digit whatever Shift or Ctrl is held.
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return static_cast<char>('0' + key - VK_NUMPAD0);
    return 0;
}

// Whether the user can reach the control: shown, enabled up its parents, and not behind a modal form.
bool Reachable(const TControl& control) {
    if (!control.Showing()) return false;
    // Every ancestor is checked, so a disabled parent makes its whole subtree unreachable.
    for (const TControl* step = &control; step; step = step->Parent())
        if (!step->Enabled()) return false;
    const TCustomForm* active = Screen().ActiveForm();
    // While the active form runs a modal loop, only controls on that form are reachable. With no
    // active form, or no modal loop, any showing and enabled control is reachable.
    return !active || !active->InModalLoop() || active == GetParentForm(&control);
}

// Activates the control's form, as a click on it does.
void ActivateFormOf(const TControl& control) {
    TCustomForm* form = GetParentForm(&control);
    if (form && !form->Active()) form->SetFocus();
}

bool SendClicks(TControl& control, TPoint point, TMouseButton button, bool twice, TShiftState held = {}) {
    if (!Reachable(control)) return false;
    ActivateFormOf(control);
    // The token is taken before any message, so a handler that frees the control stops the rest of
    // the sequence.
    const auto alive = control.Alive();
    const LPARAM at = PointToLParam(point);
    const uint32_t down = button == mbRight ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
    const uint32_t up = button == mbRight ? WM_RBUTTONUP : WM_LBUTTONUP;
    // Presses carry the held keys plus the pressed button's flag. The final release carries the
    // held keys, while a double click's releases carry 0.
    const WPARAM buttonState = (held + TShiftState{button == mbRight ? ssRight : ssLeft}).Bits();
    const std::vector<std::pair<uint32_t, WPARAM>> messages =
        twice ? std::vector<std::pair<uint32_t, WPARAM>>{{down, buttonState},
                                                         {up, 0},
                                                         {WM_LBUTTONDBLCLK, buttonState},
                                                         {up, 0}}
              : std::vector<std::pair<uint32_t, WPARAM>>{{down, buttonState}, {up, held.Bits()}};
    for (const auto& [msg, wParam] : messages) {
        if (!*alive) break;
        control.Perform(msg, wParam, at);
    }
    // True means the messages were started, even if a handler freed the control partway.
    return true;
}

TPoint Middle(const TControl& control) {
    // Integer halves: a 75 by 20 client area gives (37, 10).
    return {control.ClientWidth() / 2, control.ClientHeight() / 2};
}

// A main menu is within reach on its shown form when no other form runs modally.
bool MenuReachable(TMenu& menu) {
    // Pop-up menus count as reachable without any form check.
    if (dynamic_cast<TPopupMenu*>(&menu)) return true;
    for (int i = 0; i < Screen().FormCount(); ++i) {
        TCustomForm* form = Screen().Forms(i);
        // The first form whose Menu is this menu decides. A menu set on no form is out of reach.
        if (form->Menu() != &menu) continue;
        if (!Reachable(*form)) return false;
        ActivateFormOf(*form);
        return true;
    }
    return false;
}

}  // namespace

void PressKey(uint16_t key, TShiftState shift) {
    TWinControl& target = FocusedControl();
    const auto alive = target.Alive();
    const LPARAM keyData = ShiftStateToKeyData(shift);
    // A nonzero CN_KEYDOWN result means a shortcut or dialog key took the key, so the control gets
    // neither WM_KEYDOWN nor WM_CHAR.
    if (target.Perform(CN_KEYDOWN, key, keyData) == 0 && *alive) {
        target.Perform(WM_KEYDOWN, key, keyData);
        const char typed = KeyChar(key, shift);
        if (typed && *alive) target.Perform(WM_CHAR, static_cast<unsigned char>(typed), keyData);
    }
    // Focus may have moved, or the form gone inactive, during the key down. WM_KEYUP is sent only
    // while a form is active, to the control focused then.
    if (Screen().ActiveForm()) FocusedControl().Perform(WM_KEYUP, key, keyData);
}

void TypeText(std::string_view text) {
    // The target is looked up for each byte, so a handler that moves focus redirects the rest of
    // the text. The key data 0 carries no shift state.
    for (char byte : text) FocusedControl().Perform(WM_CHAR, static_cast<unsigned char>(byte), 0);
}

void TypeWideText(std::u16string_view text) {
    TypeText(TypedTextFor(text, FocusedControl().Font()));
}

bool ClickControl(TControl& control) {
    return SendClicks(control, Middle(control), mbLeft, false);
}

bool ClickControlAt(TControl& control, TPoint point, TMouseButton button, TShiftState shift) {
    return SendClicks(control, point, button, false, shift);
}

bool MoveMouseOver(TControl& control, TPoint point, TShiftState shift) {
    if (!Reachable(control)) return false;
    // Unlike a click, a move does not activate the control's form.
    control.Perform(WM_MOUSEMOVE, shift.Bits(), PointToLParam(point));
    return true;
}

bool DoubleClickControl(TControl& control) {
    return SendClicks(control, Middle(control), mbLeft, true);
}

bool DoubleClickControlAt(TControl& control, TPoint point) {
    return SendClicks(control, point, mbLeft, true);
}

bool DragControl(TControl& source, TPoint from, TControl& target, TPoint to) {
    if (!Reachable(source) || !Reachable(target)) return false;
    ActivateFormOf(source);
    const auto sourceAlive = source.Alive();
    const auto targetAlive = target.Alive();
    source.Perform(WM_LBUTTONDOWN, TShiftState{ssLeft}.Bits(), PointToLParam(from));
    // The press handler may free either control; then no drag follows.
    if (!*sourceAlive || !*targetAlive) return false;
    // Only automatic drag mode turns the press into a drag. Otherwise the press is finished as an
    // ordinary click, and nothing is dropped.
    if (source.DragMode() != dmAutomatic) {
        source.Perform(WM_LBUTTONUP, 0, PointToLParam(from));
        return false;
    }
    // While a control is dragged the button's release ends the drag, not a click.
    source.EndDrag();
    // A refused DragOver, or a control freed during it, means DragDrop is not called.
    if (!target.DragOver(&source, to.X, to.Y, dsDragMove) || !*sourceAlive || !*targetAlive) return false;
    target.DragDrop(&source, to.X, to.Y);
    return true;
}

bool ClickMenuItem(TMenuItem& item) {
    TMenu* menu = item.GetParentMenu();
    if (!menu || !MenuReachable(*menu)) return false;
    std::vector<TMenuItem*> path;
    // Climbs from the item to the menu's root item, excluding the root and inserting at the front,
    // so the path runs top-down.
    for (TMenuItem* step = &item; step && step != menu->Items(); step = step->Parent())
        path.insert(path.begin(), step);
    // A pop-up menu is opened before any of its items is clicked.
    if (auto* popup = dynamic_cast<TPopupMenu*>(menu)) popup->Popup({0, 0});
    const auto target = item.Alive();
    for (TMenuItem* step : path) {
        // Each step is checked just before its click, because the previous OnClick may hide,
        // disable or free items.
        if (!*target || !step->Visible() || !step->Enabled()) return false;
        step->Click();
    }
    // Reports whether the target item still exists after its own click.
    return *target;
}

}  // namespace platform
