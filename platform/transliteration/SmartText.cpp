/*
 * Turns ANSI text in one code page into two parallel sequences with one entry per character:
 * folded text and pinyin initials. The constructor fills lead and trail byte tables for the code
 * page. Fold walks the bytes and passes ASCII through, upper-cased unless keepCase is set. Other
 * bytes are read as a two-byte pair when a lead byte is followed by a trail byte. Each non-ASCII
 * code goes through Known, a cache of 0x10000 slots indexed by the byte value or values. At first
 * sight a slot decodes its bytes and asks SmartFoldCharacter.
 */
#include "platform/transliteration/SmartText.h"

#include "platform/core/CodePage.h"

#include <optional>

namespace platform {
namespace {

// A pair's code is lead*256 + trail; for example, 0xB0 then 0xA1 gives 0xB0A1. Lead bytes are at
// least 0x80, so pair codes start at 0x8000 and never meet the single-byte codes 0x80 to 0xFF.
constexpr size_t kAnsiCodes = 0x10000;

char32_t UpperAscii(char32_t c) {
    return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c;
}

// The character the screen draws for the bytes of one ANSI character; U+FFFD for bytes that make
// none.
char32_t Decode(unsigned codePage, std::string_view bytes) {
    const std::optional<std::u16string> wide = PlainMultiByteToWide(codePage, bytes);
    if (!wide || wide->empty()) return U'\uFFFD';
    const char16_t first = (*wide)[0];
    // Joins a surrogate pair: 0xD840 then 0xDC00 gives 0x10000 + (0x40 << 10) + 0 = 0x20000.
    if (first >= 0xD800 && first < 0xDC00 && wide->size() > 1)
        return 0x10000 + ((static_cast<char32_t>(first) - 0xD800) << 10) + ((*wide)[1] - 0xDC00);
    return first;
}

}  // namespace

SmartTextFolder::SmartTextFolder(unsigned codePage) : codePage_(codePage), known_(kAnsiCodes) {
    for (unsigned b = 0; b < 256; ++b) {
        lead_[b] = IsLeadByte(static_cast<unsigned char>(b), codePage);
        trail_[b] = IsTrailByte(static_cast<unsigned char>(b), codePage);
    }
}

void SmartTextFolder::Fold(std::string_view ansi, bool keepCase, SmartForms& forms) {
    forms.text.clear();
    forms.initials.clear();
    for (size_t i = 0; i < ansi.size();) {
        const auto byte = static_cast<unsigned char>(ansi[i]);
        if (byte < 0x80) {
            const char32_t shown = keepCase ? byte : UpperAscii(byte);
            forms.text.push_back(shown);
            forms.initials.push_back(shown);
            ++i;
            continue;
        }
        // A lead byte at the text's end, or one followed by a byte that is not a trail byte, is
        // taken as a single-byte character.
        const bool pair =
            lead_[byte] && i + 1 < ansi.size() && trail_[static_cast<unsigned char>(ansi[i + 1])];
        const size_t length = pair ? 2 : 1;
        const unsigned code = pair ? byte * 256u + static_cast<unsigned char>(ansi[i + 1]) : byte;
        const SmartCharacter& character = Known(code, ansi.substr(i, length));
        const char32_t shown = keepCase ? character.folded : UpperAscii(character.folded);
        forms.text.push_back(shown);
        // Han characters contribute their pinyin initial and follow keepCase like the text; every
        // other character repeats its shown form, so both sequences keep the same length.
        forms.initials.push_back(!character.initial ? shown
                                 : keepCase         ? character.initial
                                                    : UpperAscii(character.initial));
        i += length;
    }
}

const SmartCharacter& SmartTextFolder::Known(unsigned code, std::string_view bytes) {
    // known_ is sized once in the constructor and never resized, so the returned reference stays
    // valid; a folded value of 0 marks a slot not yet filled.
    SmartCharacter& known = known_[code];
    if (known.folded == 0) known = SmartFoldCharacter(Decode(codePage_, bytes));
    return known;
}

}  // namespace platform
