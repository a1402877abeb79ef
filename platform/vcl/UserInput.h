#pragma once
// Headless input: what a user's keyboard and mouse do, sent as the messages a window system would
// deliver, so that key routing, focus, menus and clicks run exactly as with a screen. Keys go to the
// focused control of the active form; clicks activate the clicked control's form first. While a modal
// form runs, other forms take no input.

#include "platform/vcl/Geometry.h"
#include "platform/vcl/Keys.h"

#include <cstdint>
#include <string_view>

namespace platform {

class TControl;
class TMenuItem;

/// Presses and releases a key: CN_KEYDOWN (menu shortcuts, dialog keys), then, unless one of them took
/// the key, WM_KEYDOWN and the character the key types (WM_CHAR: Enter #13, Esc #27, Ctrl+letter its
/// control character...); WM_KEYUP goes to whichever control has the focus then. EInvalidOperation
/// when no form is active.
void PressKey(uint16_t key, TShiftState shift = {});
/// Types text as character messages, one per byte, as an input method sends them (no key-down or
/// key-up); EInvalidOperation when no form is active.
void TypeText(std::string_view text);
/// Types text as a keyboard or an input method gives it: written in the code page of the focused
/// control's font (TypedTextFor), then as TypeText.
void TypeWideText(std::u16string_view text);

/// The mouse moved to a point of the control's client area with `shift` held (WM_MOUSEMOVE). False,
/// and nothing happens, when the control cannot be reached (see ClickControl).
bool MoveMouseOver(TControl& control, TPoint point, TShiftState shift = {});
/// A left click at the middle of the control. False, and nothing happens, when the control is not
/// showing, it or a parent is disabled, or another form runs modally.
bool ClickControl(TControl& control);
/// A click at a point of the control's client area, `shift` held (the keys held while pressing).
bool ClickControlAt(TControl& control, TPoint point, TMouseButton button = mbLeft, TShiftState shift = {});
/// Two clicks in a row at the middle of the control: Click, then DblClick.
bool DoubleClickControl(TControl& control);
bool DoubleClickControlAt(TControl& control, TPoint point);

/// Drags `source` by the mouse from a point of its client area onto a point of `target`'s: the
/// button goes down on the source (which selects there what a press selects), and when the source
/// drags automatically and the target accepts it (DragOver) it is dropped there (DragDrop). False
/// when a control is out of reach, the source does not drag or the target refuses it.
bool DragControl(TControl& source, TPoint from, TControl& target, TPoint to);

/// Clicks a menu item the way the user reaches it: opening each item above it (their OnClick runs, and
/// a pop-up menu's OnPopup first), then the item. A main menu works only on its shown form. False when
/// an item on the way is invisible or disabled, or the menu is out of reach.
bool ClickMenuItem(TMenuItem& item);

}  // namespace platform
