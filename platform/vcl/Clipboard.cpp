#include "platform/vcl/Clipboard.h"

#include "platform/vcl/UiBackend.h"

namespace platform {

std::string TClipboard::AsText() const {
    return CurrentBackend().ClipboardText();
}

void TClipboard::SetAsText(const std::string& text) {
    CurrentBackend().SetClipboardText(text);
}

TClipboard& Clipboard() {
    static TClipboard clipboard;
    return clipboard;
}

}  // namespace platform
