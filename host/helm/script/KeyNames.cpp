/*
 * Turns script key names into virtual-key codes and modifier sets. ParseKeyStrokes splits a list
 * at commas and hands each piece to ParseKeyStroke, which strips leading modifiers with
 * ParseModifiers and resolves the rest with KeyOf. Every name comparison is case-insensitive
 * through SameText.
 */
#include "host/helm/script/KeyNames.h"

#include "platform/core/AnsiString.h"

#include <array>
#include <utility>

namespace helm::script {
namespace {

using platform::SameText;

// Aliases share a code (Enter and Return, PgUp and PageUp), and the lookup is a linear scan.
constexpr std::array<std::pair<std::string_view, uint16_t>, 22> kNamedKeys{{
    {"Enter", platform::VK_RETURN},   {"Return", platform::VK_RETURN}, {"Esc", platform::VK_ESCAPE},
    {"Escape", platform::VK_ESCAPE},  {"Tab", platform::VK_TAB},       {"Space", platform::VK_SPACE},
    {"Backspace", platform::VK_BACK}, {"Delete", platform::VK_DELETE}, {"Del", platform::VK_DELETE},
    {"Insert", platform::VK_INSERT},  {"Ins", platform::VK_INSERT},    {"Home", platform::VK_HOME},
    {"End", platform::VK_END},        {"PageUp", platform::VK_PRIOR},  {"PgUp", platform::VK_PRIOR},
    {"PageDown", platform::VK_NEXT},  {"PgDn", platform::VK_NEXT},     {"Up", platform::VK_UP},
    {"Down", platform::VK_DOWN},      {"Left", platform::VK_LEFT},     {"Right", platform::VK_RIGHT},
    {"Pause", platform::VK_PAUSE},
}};

// Expects a non-empty name; ParseKeyStroke checks this before calling.
std::optional<uint16_t> KeyOf(std::string_view name) {
    if (name.size() == 1) {
        const char c = name[0];
        // A letter's code is its uppercase character, so "a" gives 65, the same key as "A", and
        // adds no Shift.
        if (c >= 'a' && c <= 'z') return static_cast<uint16_t>(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<uint16_t>(c);
        return std::nullopt;
    }
    // A 2- or 3-character name starting with F must be F1 to F12: "F5" gives VK_F1 + 4, while
    // "F0", "F13" and "Fx" fail. Such names never reach the table.
    if ((name[0] == 'F' || name[0] == 'f') && name.size() <= 3) {
        int number = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            number = number * 10 + (c - '0');
        }
        if (number >= 1 && number <= 12) return static_cast<uint16_t>(platform::VK_F1 + number - 1);
        return std::nullopt;
    }
    for (const auto& [keyName, key] : kNamedKeys)
        if (SameText(name, keyName)) return key;
    return std::nullopt;
}

std::optional<platform::TShiftStateElement> ModifierOf(std::string_view name) {
    if (SameText(name, "Ctrl")) return platform::ssCtrl;
    if (SameText(name, "Shift")) return platform::ssShift;
    if (SameText(name, "Alt")) return platform::ssAlt;
    return std::nullopt;
}

}  // namespace

// Consumes `text` in place: "Ctrl+Shift+Tab" returns {Ctrl, Shift} and leaves "Tab". Text without
// '+' returns an empty set and is left unchanged. On failure `text` may be partly consumed.
std::optional<platform::TShiftState> ParseModifiers(std::string_view& text) {
    platform::TShiftState shift;
    size_t plus;
    // The last part names what is pressed or clicked ("Ctrl++" is no key name here, so '+' always
    // separates).
    while ((plus = text.find('+')) != std::string_view::npos) {
        const auto modifier = ModifierOf(text.substr(0, plus));
        // "Ctrl+Ctrl+A" fails here rather than counting Ctrl once.
        if (!modifier || shift.Contains(*modifier)) return std::nullopt;
        shift.Include(*modifier);
        text.remove_prefix(plus + 1);
    }
    return shift;
}

std::optional<KeyStroke> ParseKeyStroke(std::string_view text) {
    const auto shift = ParseModifiers(text);
    // A trailing '+' ("Ctrl+") leaves empty text, which is rejected before KeyOf would index it.
    if (!shift || text.empty()) return std::nullopt;
    const auto key = KeyOf(text);
    if (!key) return std::nullopt;
    return KeyStroke{*key, *shift};
}

std::optional<std::vector<KeyStroke>> ParseKeyStrokes(std::string_view text) {
    std::vector<KeyStroke> strokes;
    while (true) {
        // With no comma, substr takes the rest. An empty piece ("", "Down,,Enter" or a trailing
        // comma) fails the whole list, so an empty vector is never returned.
        const size_t comma = text.find(',');
        const auto stroke = ParseKeyStroke(text.substr(0, comma));
        if (!stroke) return std::nullopt;
        strokes.push_back(*stroke);
        if (comma == std::string_view::npos) return strokes;
        text.remove_prefix(comma + 1);
    }
}

}  // namespace helm::script
