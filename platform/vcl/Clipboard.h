#pragma once
// The clipboard's text, Delphi's Clipboard.AsText, kept by the UI backend.

#include <string>

namespace platform {

class TClipboard {
  public:
    std::string AsText() const;
    void SetAsText(const std::string& text);
};

/// The process's clipboard.
TClipboard& Clipboard();

}  // namespace platform
