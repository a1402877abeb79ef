#pragma once
// Menu shortcuts, Delphi's TShortCut: a virtual key code plus the modifier bits scShift, scCtrl and
// scAlt, so that Ctrl+H is 0x4048. As text they read "Ctrl+H", "Shift+F5", "F12".

#include "platform/vcl/Keys.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct TypeInfo;

using TShortCut = uint16_t;

inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scNone = 0;

/// The shortcut of a key with modifiers (ssShift, ssCtrl, ssAlt; other elements are ignored).
TShortCut ShortCut(uint16_t key, TShiftState shift);
/// Splits a shortcut into its key and modifiers.
void ShortCutToKey(TShortCut shortCut, uint16_t& key, TShiftState& shift);
/// "Ctrl+Shift+F5"; empty for scNone and for keys that have no name.
std::string ShortCutToText(TShortCut shortCut);
/// The shortcut a text such as "Ctrl+H" or "ctrl+f12" names (modifiers in any order, case ignored);
/// scNone for an empty or unknown text.
TShortCut TextToShortCut(std::string_view text);

/// "TShortCut": an integer type.
const TypeInfo& ShortCutType();

}  // namespace platform
