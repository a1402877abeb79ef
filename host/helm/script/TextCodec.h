#pragma once
// Where script text (UTF-8) meets the component model (ANSI bytes). What the shell hands a job goes
// out in the process ANSI code page; what the user types is written and what a component shows is read
// as the screen does (platform/vcl/ScreenText.h), in the code page of the control's font, so a
// BIG5-converted form reads right on a GB system.

#include <string>
#include <string_view>

namespace platform {
class TFont;
class TObject;
}  // namespace platform

namespace helm::script {

/// The font a component's texts are drawn with: a menu item's is its menu's (MenuCaptionFont), any
/// other component's its own, else that of the control that owns it; nullptr when there is none.
const platform::TFont* FontOf(const platform::TObject* component);

/// Script text as ANSI bytes of the process code page.
std::string ToAnsi(std::string_view utf8);
/// ANSI bytes of a code page as the screen shows them, in UTF-8.
std::string ToUtf8(std::string_view ansi, unsigned codePage);
/// A text shown by `component` as UTF-8.
std::string ComponentTextToUtf8(const platform::TObject* component, std::string_view ansi);

/// One-line form of a text for the driver's output: CR, LF, tab and backslash escaped as in scripts.
std::string EscapeForOutput(std::string_view text);

}  // namespace helm::script
