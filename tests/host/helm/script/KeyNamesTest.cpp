// Key names as scripts write them.
#include "host/helm/script/KeyNames.h"

#include <gtest/gtest.h>

namespace {

using helm::script::KeyStroke;
using helm::script::ParseKeyStroke;
using namespace platform;

// Key names ignore case. A letter maps to its uppercase key code and a digit to itself. Modifiers
// joined with + may come in any order and become a set, as "alt+ctrl+Delete" shows.
TEST(KeyNamesTest, NamesModifiersAndCharactersGiveTheirKeys) {
    const std::pair<const char*, KeyStroke> cases[] = {
        {"F1", {VK_F1, {}}},
        {"f12", {VK_F12, {}}},
        {"Enter", {VK_RETURN, {}}},
        {"Esc", {VK_ESCAPE, {}}},
        {"Tab", {VK_TAB, {}}},
        {"Up", {VK_UP, {}}},
        {"Left", {VK_LEFT, {}}},
        {"PageUp", {VK_PRIOR, {}}},
        {"PageDown", {VK_NEXT, {}}},
        {"Delete", {VK_DELETE, {}}},
        {"Backspace", {VK_BACK, {}}},
        {"a", {'A', {}}},
        {"A", {'A', {}}},
        {"7", {'7', {}}},
        {"Ctrl+F", {'F', {ssCtrl}}},
        {"Shift+Tab", {VK_TAB, {ssShift}}},
        {"alt+ctrl+Delete", {VK_DELETE, {ssAlt, ssCtrl}}},
    };
    for (const auto& [name, stroke] : cases) {
        const auto parsed = ParseKeyStroke(name);
        ASSERT_TRUE(parsed) << name;
        EXPECT_EQ(*parsed, stroke) << name;
    }
}

// Refused names include: empty, F keys outside 1 to 12, trailing characters, unknown or repeated
// modifiers, an empty side of +, more than one character, and symbols such as #.
TEST(KeyNamesTest, UnknownNamesAreNoKeys) {
    for (const char* name :
         {"", "F0", "F13", "F1x", "Enter2", "Hyper+A", "Ctrl+", "+A", "Shift+Shift+A", "ab", "#"})
        EXPECT_FALSE(ParseKeyStroke(name)) << name;
}

// A key sequence is a comma-separated list of key names, and one empty element makes the whole
// list fail.
TEST(KeyNamesTest, KeySequencesAreSeparatedByCommas) {
    const auto keys = helm::script::ParseKeyStrokes("Down,Ctrl+Home,Enter");
    ASSERT_TRUE(keys);
    EXPECT_EQ(*keys, (std::vector<KeyStroke>{{VK_DOWN, {}}, {VK_HOME, {ssCtrl}}, {VK_RETURN, {}}}));
    EXPECT_FALSE(helm::script::ParseKeyStrokes("Down,"));
    EXPECT_FALSE(helm::script::ParseKeyStrokes(","));
}

}  // namespace
