/*
 * Converts between UTF-16 and UTF-8 by hand, one code point at a time, and refuses malformed input
 * instead of replacing it. Utf16ToUtf8 joins surrogate pairs into code points and passes each one
 * to AppendUtf8. Utf8ToUtf16 reads a lead byte and its continuation bytes, checks the range, and
 * splits code points above U+FFFF back into surrogate pairs.
 */
#include "platform/wire/Utf16Text_p.h"

#include "platform/wire/VariantCodec.h"

namespace platform::wire {
namespace {

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Writes the shortest form: 1 to 4 bytes depending on the range. The lead byte holds the length
// marker and the top bits, and each continuation byte holds 6 bits. U+00E9 gives 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | code >> 6));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | code >> 12));
        out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | code >> 18));
        out.push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

}  // namespace

std::optional<std::string> Utf16ToUtf8(std::u16string_view wide) {
    std::string out;
    // Only a lower bound, since each UTF-16 unit yields at least one byte.
    out.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        char32_t code = wide[i];
        if (IsHighSurrogate(code)) {
            if (i + 1 == wide.size() || !IsLowSurrogate(wide[i + 1])) return std::nullopt;
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and ++i consumes
            // the low unit.
            code = 0x10000 + ((code - 0xD800) << 10) + (wide[++i] - 0xDC00);
        } else if (IsLowSurrogate(code)) {
            // A low surrogate with no high one before it stands alone, so the text is not valid
            // UTF-16.
            return std::nullopt;
        }
        AppendUtf8(out, code);
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        char32_t code = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, code = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, code = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, code = lead & 0x07, least = 0x10000;
        } else {
            throw EWireError("text that is no UTF-8");
        }
        // The last continuation byte sits at i + extra, so that index must be below the size.
        if (extra > 0 && i + extra >= utf8.size()) throw EWireError("text that is no UTF-8");
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) throw EWireError("text that is no UTF-8");
            code = code << 6 | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            throw EWireError("text that is no UTF-8");
        // U+1F600 minus 0x10000 is 0xF600, which splits into D800 + 0x3D and DC00 + 0x200.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += 1 + extra;
    }
    return out;
}

}  // namespace platform::wire
