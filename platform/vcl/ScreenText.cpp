/*
 * Picks a code page from a font's character set: the two Chinese sets map to their own code pages,
 * and anything else maps to the process ANSI code page. Texts are converted to and from that code
 * page for showing and typing.
 */
#include "platform/vcl/ScreenText.h"

#include "platform/core/CodePage.h"
#include "platform/core/UserDefinedCharacters.h"
#include "platform/vcl/Charsets.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Screen.h"

namespace platform {

unsigned CodePageOfFont(const TFont* font) {
    if (font && font->Charset() == GB2312_CHARSET) return kCodePageGb;
    if (font && font->Charset() == CHINESEBIG5_CHARSET) return kCodePageBig5;
    return AnsiCodePage();
}

std::u16string ShownTextOf(std::string_view ansi, const TFont* font) {
    return ShownText(CodePageOfFont(font), ansi);
}

std::string TypedTextFor(std::u16string_view text, const TFont* font) {
    return TypedText(CodePageOfFont(font), text);
}

const TFont* MenuCaptionFont(const TMenu& menu) {
    // A null font here makes CodePageOfFont fall back to the ANSI code page.
    return menu.OwnerDraw() ? Screen().MenuFont() : nullptr;
}

}  // namespace platform
