/*
 * Packs shift states and points into message parameters and unpacks them again. Messages are
 * routed by handle through the Application. SendMessage looks up the control and runs Perform at
 * once, returning 0 for an unknown handle. PostMessage leaves delivery to the Application's queue.
 */
#include "platform/vcl/Messages.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/WinControl.h"

namespace platform {

LPARAM ShiftStateToKeyData(TShiftState shift) {
    // Intersecting with the three modifiers drops every other state bit, mouse buttons included.
    return static_cast<LPARAM>((shift * TShiftState{ssShift, ssCtrl, ssAlt}).Bits());
}

TShiftState KeyDataToShiftState(LPARAM keyData) {
    return TShiftState::FromBits(static_cast<uint64_t>(keyData)) * TShiftState{ssShift, ssCtrl, ssAlt};
}

LPARAM PointToLParam(TPoint point) {
    // Each coordinate is cut to 16 bits: x = -1 becomes 0xFFFF, and LParamToPoint's int16_t cast
    // reads it back as -1.
    return static_cast<LPARAM>(static_cast<uint16_t>(point.X) |
                               (static_cast<uint32_t>(static_cast<uint16_t>(point.Y)) << 16));
}

TPoint LParamToPoint(LPARAM lParam) {
    return {static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>((lParam >> 16) & 0xFFFF)};
}

TWinControl* FindControl(HWND handle) {
    return Application().FindWindow(handle);
}

LRESULT SendMessage(HWND handle, uint32_t msg, WPARAM wParam, LPARAM lParam) {
    TWinControl* control = FindControl(handle);
    return control ? control->Perform(msg, wParam, lParam) : 0;
}

bool PostMessage(HWND handle, uint32_t msg, WPARAM wParam, LPARAM lParam) {
    return Application().PostMessage(handle, msg, wParam, lParam);
}

}  // namespace platform
