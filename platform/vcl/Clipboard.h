#pragma once
// The clipboard's text, Delphi's Clipboard.AsText, kept by the UI backend. The clipboard holds
// Unicode: a text goes there as the screen shows it, characters carried by linked pairs as
// themselves, since other programs read it.

#include <string>

namespace platform {

class TFont;

class TClipboard {
  public:
    /// In the process code page.
    std::string AsText() const;
    void SetAsText(const std::string& text);
    /// In the code page of a control drawn with `font` (ScreenText.h), as it shows and takes text.
    std::string AsTextFor(const TFont* font) const;
    void SetAsTextFrom(const std::string& text, const TFont* font);
};

/// The process's clipboard.
TClipboard& Clipboard();

}  // namespace platform
