/*
 * Passes clipboard text through the current UI backend, converting it with ShownTextOf on the way
 * in and TypedTextFor on the way out. The forms without a font pass nullptr.
 */
#include "platform/vcl/Clipboard.h"

#include "platform/vcl/ScreenText.h"
#include "platform/vcl/UiBackend.h"

namespace platform {

std::string TClipboard::AsText() const {
    return AsTextFor(nullptr);
}

void TClipboard::SetAsText(const std::string& text) {
    SetAsTextFrom(text, nullptr);
}

std::string TClipboard::AsTextFor(const TFont* font) const {
    return TypedTextFor(CurrentBackend().ClipboardText(), font);
}

void TClipboard::SetAsTextFrom(const std::string& text, const TFont* font) {
    CurrentBackend().SetClipboardText(ShownTextOf(text, font));
}

TClipboard& Clipboard() {
    static TClipboard clipboard;
    return clipboard;
}

}  // namespace platform
