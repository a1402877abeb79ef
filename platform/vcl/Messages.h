#pragma once
// Window messages: the Windows message numbers the model handles, the component messages (CM_) and
// control notifications (CN_) of its own key routing, and sending and posting them to windows by handle.
//
// Window handles are integer ids that the Application hands out to windowed controls; a handle that
// is no longer allocated names no window, so a message to it goes nowhere. A message that refers to a
// control carries the control's handle (see FindControl), never its address.

#include "platform/vcl/Geometry.h"
#include "platform/vcl/Keys.h"

#include <cstdint>

namespace platform {

class TWinControl;

using HWND = intptr_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

struct TMessage {
    uint32_t Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

inline constexpr uint32_t WM_MOVE = 0x0003;
inline constexpr uint32_t WM_SIZE = 0x0005;
inline constexpr uint32_t WM_SETFOCUS = 0x0007;
inline constexpr uint32_t WM_KILLFOCUS = 0x0008;
inline constexpr uint32_t WM_PAINT = 0x000F;
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_NEXTDLGCTL = 0x0028;
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_CHAR = 0x0102;
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr uint32_t WM_USER = 0x0400;

/// Component messages of the model itself.
inline constexpr uint32_t CM_BASE = 0xB000;
inline constexpr uint32_t CM_DIALOGKEY = CM_BASE + 0x16;  ///< a key the focused control leaves to its form
inline constexpr uint32_t CM_ENTER = CM_BASE + 0x0A;      ///< focus entered the control
inline constexpr uint32_t CM_EXIT = CM_BASE + 0x0B;       ///< focus left the control
inline constexpr uint32_t CM_RELEASE = CM_BASE + 0x21;    ///< a released form frees itself
/// Control notifications: CN_KEYDOWN offers a key press to menus and the form before the control sees
/// it; the Result is non-zero when one of them took it.
inline constexpr uint32_t CN_BASE = 0xBC00;
inline constexpr uint32_t CN_KEYDOWN = CN_BASE + WM_KEYDOWN;

/// Key messages carry the shift state in LParam (ssShift, ssCtrl and ssAlt bits).
LPARAM ShiftStateToKeyData(TShiftState shift);
TShiftState KeyDataToShiftState(LPARAM keyData);
/// Mouse messages carry the point in LParam (x in the low, y in the high 16 bits, both signed) and
/// the bits of the whole shift state (buttons included) in WParam.
LPARAM PointToLParam(TPoint point);
TPoint LParamToPoint(LPARAM lParam);

/// The windowed control of a handle; nullptr when the handle names no live control.
TWinControl* FindControl(HWND handle);
/// Delivers a message at once and returns its result; 0 when the handle names no window.
LRESULT SendMessage(HWND handle, uint32_t msg, WPARAM wParam, LPARAM lParam);
/// Queues a message for the Application to deliver when it processes messages; false when the handle
/// names no window. A message whose window is gone by then is dropped.
bool PostMessage(HWND handle, uint32_t msg, WPARAM wParam, LPARAM lParam);

}  // namespace platform
