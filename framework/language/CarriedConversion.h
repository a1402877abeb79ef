#pragma once
// GB/BIG5 conversion that loses no character. The conversion library answers '?' for a character the
// other code page lacks (堃 has no BIG5 code). Such a character, and every pair of the user-defined
// area the text carries, goes past the library as itself: in the target code page's own code when it
// has one, else as the pair linked to it in the target's user-defined area (see
// platform/core/UserDefinedCharacters.h). The screen shows that pair as the character, and converting
// back gives the character again, so 王堃贸易公司 shows as 王堃貿易公司 on a BIG5 screen and is saved
// unchanged.

#include <functional>
#include <string>
#include <string_view>

namespace framework {

struct CarriedText {
    std::string text;
    /// The first character the target code page has no code for (carried by a linked pair, or '?'
    /// when its user-defined area is full); 0 when it has a code for every character.
    char32_t lacking = 0;
};

using TextConversion = std::function<std::string(const std::string&)>;

/// `text` of `fromCodePage` converted into `toCodePage` by `convert`, which marks what it cannot
/// convert with '?'. With the same code page on both sides and an identity `convert`, the result tells
/// whether a text holds characters its code page only carries.
CarriedText ConvertCarrying(std::string_view text, unsigned fromCodePage, unsigned toCodePage,
                            const TextConversion& convert);

}  // namespace framework
