#pragma once
// Keys by the names a script gives them: "F5", "Enter", "Ctrl+Shift+Tab", "a", "7". Names compare
// without regard to case; a letter names its key, so "a" and "A" are the same key without Shift.

#include "platform/vcl/Keys.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace helm::script {

struct KeyStroke {
    uint16_t key = 0;
    platform::TShiftState shift;

    friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

/// The modifiers ("Ctrl+", "Shift+", "Alt+" in any order) that `text` starts with, removed from it;
/// nullopt for an unknown or repeated modifier.
std::optional<platform::TShiftState> ParseModifiers(std::string_view& text);
/// One key with its modifiers ("Ctrl+", "Shift+", "Alt+" in any order); nullopt for an unknown name.
std::optional<KeyStroke> ParseKeyStroke(std::string_view text);
/// Keys pressed one after the other, separated by commas ("Down,Down,Enter"); nullopt when one of
/// them is unknown or the list is empty.
std::optional<std::vector<KeyStroke>> ParseKeyStrokes(std::string_view text);

}  // namespace helm::script
