/*
 * Converts shortcuts between key-plus-modifiers, their 16-bit value and text. KeyName is the only
 * table of names: ShortCutToText writes a name after the modifier prefixes. TextToShortCut strips
 * the prefixes and then searches the key codes for a matching name.
 */
#include "platform/vcl/ShortCuts.h"

#include "platform/core/AnsiString.h"
#include "platform/vcl/TypeInfo.h"

namespace platform {
namespace {

constexpr std::string_view kShift = "Shift+";
constexpr std::string_view kCtrl = "Ctrl+";
constexpr std::string_view kAlt = "Alt+";

std::string KeyName(uint16_t key) {
    switch (key) {
        case VK_BACK:
            return "BkSp";
        case VK_TAB:
            return "Tab";
        case VK_RETURN:
            return "Enter";
        case VK_ESCAPE:
            return "Esc";
        case VK_SPACE:
            return "Space";
        case VK_PRIOR:
            return "PgUp";
        case VK_NEXT:
            return "PgDn";
        case VK_END:
            return "End";
        case VK_HOME:
            return "Home";
        case VK_LEFT:
            return "Left";
        case VK_UP:
            return "Up";
        case VK_RIGHT:
            return "Right";
        case VK_DOWN:
            return "Down";
        case VK_INSERT:
            return "Ins";
        case VK_DELETE:
            return "Del";
        default:
            break;
    }
    // Digit and letter keys have virtual key codes equal to their ASCII characters, and F1 to F12
    // are consecutive codes, so VK_F1 + 4 gives "F5".
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return std::string(1, static_cast<char>(key));
    if (key >= VK_F1 && key <= VK_F12) return "F" + std::to_string(key - VK_F1 + 1);
    return {};
}

bool TakePrefix(std::string_view& text, std::string_view prefix) {
    // The match ignores case, and the text is shortened only when it matches.
    if (text.size() < prefix.size() || !SameText(text.substr(0, prefix.size()), prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

}  // namespace

TShortCut ShortCut(uint16_t key, TShiftState shift) {
    // Only the key's low byte is kept, so it cannot reach the modifier bits: 'H' (0x48) with
    // ssCtrl gives 0x4048.
    TShortCut shortCut = key & 0xFF;
    if (shift.Contains(ssShift)) shortCut |= scShift;
    if (shift.Contains(ssCtrl)) shortCut |= scCtrl;
    if (shift.Contains(ssAlt)) shortCut |= scAlt;
    return shortCut;
}

void ShortCutToKey(TShortCut shortCut, uint16_t& key, TShiftState& shift) {
    key = shortCut & 0xFF;
    shift = {};
    if (shortCut & scShift) shift.Include(ssShift);
    if (shortCut & scCtrl) shift.Include(ssCtrl);
    if (shortCut & scAlt) shift.Include(ssAlt);
}

std::string ShortCutToText(TShortCut shortCut) {
    const std::string name = KeyName(shortCut & 0xFF);
    // A key without a name gives empty text even when modifiers are set; modifiers are always
    // written in the order Shift, Ctrl, Alt.
    if (name.empty()) return {};
    std::string text;
    if (shortCut & scShift) text += kShift;
    if (shortCut & scCtrl) text += kCtrl;
    if (shortCut & scAlt) text += kAlt;
    return text + name;
}

TShortCut TextToShortCut(std::string_view text) {
    TShortCut modifiers = 0;
    // Repeats until no prefix matches, so modifiers may come in any order and a repeated one just
    // sets its bit again.
    for (bool found = true; found;) {
        found = true;
        if (TakePrefix(text, kShift))
            modifiers |= scShift;
        else if (TakePrefix(text, kCtrl))
            modifiers |= scCtrl;
        else if (TakePrefix(text, kAlt))
            modifiers |= scAlt;
        else
            found = false;
    }
    if (text.empty()) return scNone;
    // Tries each key code from VK_BACK upward; the counter is 16 bits wide, so it can pass 0xFF
    // and the loop ends.
    for (uint16_t key = VK_BACK; key <= 0xFF; ++key)
        if (SameText(KeyName(key), text)) return key | modifiers;
    return scNone;
}

const TypeInfo& ShortCutType() {
    static const TypeInfo type{"TShortCut", tkInteger, {}, nullptr};
    return type;
}

}  // namespace platform
