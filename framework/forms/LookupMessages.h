#pragma once
// The messages lookup edits send their form when their button is pressed (LParam: the edit's
// window handle), and their dispatch to the form's F2, F3 and F4 lookups.

#include "platform/vcl/Keys.h"
#include "platform/vcl/Messages.h"

#include <cstdint>

namespace framework {

inline constexpr uint32_t WM_F2LOOKUP = platform::WM_USER + 10;
inline constexpr uint32_t WM_F3LOOKUP = platform::WM_USER + 11;
inline constexpr uint32_t WM_F4LOOKUP = platform::WM_USER + 12;
inline constexpr uint32_t WM_F11LOOKUP = platform::WM_USER + 13;

/// Calls `form`'s F2Lookup, F3Lookup or F4Lookup with the key and the control that sent a lookup
/// message; false for any other message (F11 is the maintenance windows' own).
template <class Form>
bool DispatchLookupMessage(Form& form, const platform::TMessage& message) {
    uint16_t key = 0;
    switch (message.Msg) {
        case WM_F2LOOKUP:
            key = platform::VK_F2;
            form.F2Lookup(key, platform::FindControl(message.LParam));
            return true;
        case WM_F3LOOKUP:
            key = platform::VK_F3;
            form.F3Lookup(key, platform::FindControl(message.LParam));
            return true;
        case WM_F4LOOKUP:
            key = platform::VK_F4;
            form.F4Lookup(key, platform::FindControl(message.LParam));
            return true;
        default:
            return false;
    }
}

}  // namespace framework
