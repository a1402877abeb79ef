/*
 * Converts multibyte Chinese text between GB and BIG5. It decodes the text to UTF-16, lets each
 * preferred OpenCC configuration convert the whole text, and splits every answer into characters
 * aligned with the source characters. For each character, the first configuration whose answer the
 * target code page can encode wins. Otherwise the source character goes through plain code-page
 * conversion.
 */
#include "platform/rudirodezi/ChineseConversion.h"

#include <initializer_list>
#include <optional>
#include <vector>

#include "platform/core/CodePage.h"
#include "platform/rudirodezi/OpenccConverter.h"

namespace platform {
namespace {

// UTF-16 high surrogates lie in 0xD800..0xDBFF; the low surrogate that follows completes the pair.
bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

/// The characters of a wide text; a surrogate pair is one character.
std::vector<std::u16string_view> Characters(std::u16string_view text) {
    std::vector<std::u16string_view> characters;
    for (size_t at = 0; at < text.size();) {
        // A high surrogate with no unit after it, or a lone low surrogate, counts as one
        // character. For example, u"a\xD840\xDC00b" splits into 3 characters of lengths 1, 2 and
        // 1.
        const size_t length = IsHighSurrogate(text[at]) && at + 1 < text.size() ? 2 : 1;
        characters.push_back(text.substr(at, length));
        at += length;
    }
    return characters;
}

// When OpenCC gives no answer (no data, or it failed), the text comes back unchanged, so callers
// always get some answer.
std::u16string ConvertWithOpencc(const OpenccConverter& opencc, std::u16string_view text) {
    if (auto converted = opencc.Convert(WideToUtf8(text))) return Utf8ToWide(*converted);
    return std::u16string(text);
}

/// OpenCC's answer for each character: from the whole text when it keeps one character for one (as it
/// nearly always does), else character by character.
std::vector<std::u16string> AnswersPerCharacter(const OpenccConverter& opencc, std::u16string_view text,
                                                const std::vector<std::u16string_view>& characters) {
    // Converting the whole text lets OpenCC's phrase tables pick characters from context, e.g. 头发
    // gives 頭髮.
    const std::u16string whole = ConvertWithOpencc(opencc, text);
    const std::vector<std::u16string_view> answers = Characters(whole);
    // When the counts match, answer i belongs to character i. The views are copied into strings
    // because `whole` is destroyed on return.
    if (answers.size() == characters.size()) return {answers.begin(), answers.end()};
    std::vector<std::u16string> singles;
    singles.reserve(characters.size());
    for (std::u16string_view character : characters) singles.push_back(ConvertWithOpencc(opencc, character));
    return singles;
}

/// The bytes of `text` in `codePage`, or nullopt when the code page has no code for some character.
std::optional<std::string> Encode(unsigned codePage, std::u16string_view text) {
    // A failed conversion becomes "?", which the check below then counts as a replacement.
    std::string bytes = WideToMultiByte(codePage, text).value_or("?");
    // A '?' in the output that the input lacked is taken as the code page's substitute character.
    // Text that itself contains '?' is always accepted.
    const bool replaced =
        bytes.find('?') != std::string::npos && text.find(u'?') == std::u16string_view::npos;
    if (replaced) return std::nullopt;
    return bytes;
}

std::string Convert(std::string_view text, unsigned fromCodePage, unsigned toCodePage,
                    std::initializer_list<const OpenccConverter*> preferred) {
    // Source bytes that cannot be decoded leave `source` empty, so the result is an empty string.
    const std::u16string source = MultiByteToWide(fromCodePage, text).value_or(u"");
    const std::vector<std::u16string_view> characters = Characters(source);
    std::vector<std::vector<std::u16string>> answers;
    for (const OpenccConverter* opencc : preferred)
        answers.push_back(AnswersPerCharacter(*opencc, source, characters));

    std::string result;
    for (size_t i = 0; i < characters.size(); ++i) {
        std::optional<std::string> target;
        // Configurations are tried in preference order, and the loop stops at the first answer
        // that encodes.
        for (size_t k = 0; k < answers.size() && !target; ++k) target = Encode(toCodePage, answers[k][i]);
        result += target ? *target : WideToMultiByte(toCodePage, characters[i]).value_or("?");
    }
    return result;
}

}  // namespace

std::string ConvertGbToBig5(std::string_view gb) {
    // The plain Traditional answer is tried first, and the Taiwan standard's answer only where
    // BIG5 lacks the first one.
    return Convert(gb, kCodePageGb, kCodePageBig5,
                   {&OpenccConverter::SimplifiedToTraditional(), &OpenccConverter::SimplifiedToTaiwan()});
}

std::string ConvertBig5ToGb(std::string_view big5) {
    return Convert(big5, kCodePageBig5, kCodePageGb, {&OpenccConverter::TraditionalToSimplified()});
}

}  // namespace platform
