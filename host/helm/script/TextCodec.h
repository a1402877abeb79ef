#pragma once
// Where script text (UTF-8) meets the component model (ANSI bytes). What the user types and answers
// goes out in the process ANSI code page; what a component shows comes back decoded with the code page
// of its font's character set, as the Qt view shows it, so a BIG5-converted form reads right on a GB
// system.

#include <string>
#include <string_view>

namespace platform {
class TFont;
class TObject;
}  // namespace platform

namespace helm::script {

/// 936 for GB2312_CHARSET, 950 for CHINESEBIG5_CHARSET, else the process ANSI code page.
unsigned CodePageOfFont(const platform::TFont* font);
/// The font a component's texts are drawn with: its own, else that of the control that owns it (menu
/// items and the like); nullptr when there is none.
const platform::TFont* FontOf(const platform::TObject* component);

/// Script text as ANSI bytes of the process code page.
std::string ToAnsi(std::string_view utf8);
/// ANSI bytes of a code page as UTF-8.
std::string ToUtf8(std::string_view ansi, unsigned codePage);
/// A text shown by `component` as UTF-8.
std::string ComponentTextToUtf8(const platform::TObject* component, std::string_view ansi);

/// One-line form of a text for the driver's output: CR, LF, tab and backslash escaped as in scripts.
std::string EscapeForOutput(std::string_view text);

}  // namespace helm::script
