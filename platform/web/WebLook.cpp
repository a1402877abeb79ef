/*
 * Turns the model's looks into strings a browser reads. A control's ANSI text goes through the
 * screen's text mapping into UTF-8, and a colour that ColorToRgb resolves becomes a six-digit hex
 * string. A font becomes a CSS shorthand of style, pixel size and families, and a bitmap becomes
 * base64 of its RGBA bytes. CssFont builds on ShownUtf8, RgbaBase64 builds on ColorToRgb and
 * Base64, and none of the functions keeps state between calls.
 */
#include "platform/web/WebLook.h"

#include "platform/core/CodePage.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/ScreenText.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace platform::web {

std::string ShownUtf8(std::string_view ansi, const TFont* font) {
    return WideToUtf8(ShownTextOf(ansi, font));
}

std::string CssColor(TColor color) {
    const std::optional<uint32_t> rgb = ColorToRgb(color);
    if (!rgb) return {};
    char text[8];
    // For a value up to 0xffffff, %06x pads to six lowercase hex digits, so 0xff gives "#0000ff";
    // eight chars hold the '#', the six digits and the terminator.
    std::snprintf(text, sizeof text, "#%06x", *rgb);
    return text;
}

std::string CssFont(const TFont& font) {
    std::string css;
    if (font.Style().Contains(fsItalic)) css += "italic ";
    if (font.Style().Contains(fsBold)) css += "bold ";
    // Uses the absolute height, at least 1: a height of -12 gives "12px" and a height of 0 gives
    // "1px".
    css += std::to_string(std::max(std::abs(font.Height()), 1)) + "px ";
    std::string name = ShownUtf8(font.Name(), &font);
    // A family name is quoted; quotes and backslashes inside it cannot be, so they go.
    std::erase_if(name, [](char c) { return c == '"' || c == '\\' || c == ';' || c == '{' || c == '}'; });
    if (!name.empty()) css += "\"" + name + "\", ";
    // The family tried after the font's own, for the Chinese characters Western fonts lack.
    css += "\"WenQuanYi Micro Hei\", sans-serif";
    return css;
}

std::string Base64(std::string_view bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Four digits for every started group of three bytes, so 4 bytes reserve 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Whole three-byte groups: the 24-bit number n splits into four 6-bit digits, highest first.
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t n = (static_cast<uint8_t>(bytes[i]) << 16) | (static_cast<uint8_t>(bytes[i + 1]) << 8) |
                           static_cast<uint8_t>(bytes[i + 2]);
        out += kDigits[n >> 18];
        out += kDigits[(n >> 12) & 63];
        out += kDigits[(n >> 6) & 63];
        out += kDigits[n & 63];
    }
    // One or two bytes are left over: one byte gives two digits and "==", two give three digits
    // and "=", e.g. "M" becomes "TQ==".
    if (i < bytes.size()) {
        uint32_t n = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        out += kDigits[n >> 18];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string RgbaBase64(const TBitmap& bitmap) {
    std::string pixels;
    pixels.reserve(static_cast<size_t>(bitmap.Width() * bitmap.Height() * 4));
    // For a bitmap that is not transparent this is clNone, which the alpha test below already
    // counts as transparent, so no other pixel turns transparent.
    const TColor transparent = bitmap.Transparent() ? bitmap.TransparentColor() : clNone;
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        for (int32_t x = 0; x < bitmap.Width(); ++x) {
            const TColor color = bitmap.Pixel(x, y);
            // A pixel that ColorToRgb cannot resolve gives black RGB bytes.
            const uint32_t rgb = ColorToRgb(color).value_or(0);
            pixels += static_cast<char>(rgb >> 16);
            pixels += static_cast<char>((rgb >> 8) & 0xFF);
            pixels += static_cast<char>(rgb & 0xFF);
            pixels += static_cast<char>(color == transparent || color == clNone ? 0 : 0xFF);
        }
    }
    return Base64(pixels);
}

}  // namespace platform::web
