#pragma once
// What the screen makes of the model's ANSI texts: a control draws its text in the code page of its
// font's character set, and what the user types into it comes in that code page. Views and scripted
// input go through here, so both read and write texts alike (see UserDefinedCharacters.h for the
// characters a code page lacks).

#include <string>
#include <string_view>

namespace platform {

class TFont;
class TMenu;

/// 936 for GB2312_CHARSET, 950 for CHINESEBIG5_CHARSET, else (no font included) the process ANSI code
/// page.
unsigned CodePageOfFont(const TFont* font);
/// An ANSI text as a control drawn with `font` shows it.
std::u16string ShownTextOf(std::string_view ansi, const TFont* font);
/// A text typed into a control drawn with `font`, as the control receives it.
std::string TypedTextFor(std::u16string_view text, const TFont* font);

/// The font a menu's captions are drawn with: the screen's menu font once the program draws the menu
/// itself (owner drawing); nullptr while the system draws it, in the process code page.
const TFont* MenuCaptionFont(const TMenu& menu);

}  // namespace platform
