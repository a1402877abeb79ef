/*
 * Makes a code typed in full-width mode, or with blanks around it, equal to the plain code. The
 * wide overload folds each UTF-16 unit on its own with Folded, then trims blanks from both ends.
 * The byte overload converts to wide through the code page, normalizes, and converts back. When
 * either conversion is unavailable, it returns the input unchanged.
 */
#include "platform/core/CodeText.h"

#include "platform/core/CodePage.h"

namespace platform {
namespace {

constexpr char16_t kFullWidthFirst = u'\uFF01';  // full-width '!'
constexpr char16_t kFullWidthLast = u'\uFF5E';   // full-width '~'
// Equals 0xFEE0, so full-width 'A' (U+FF21) minus the offset gives 0x41, ASCII 'A'.
constexpr char16_t kFullWidthOffset = kFullWidthFirst - u'!';
constexpr char16_t kIdeographicSpace = u'\u3000';

char16_t Folded(char16_t c) {
    if (c >= kFullWidthFirst && c <= kFullWidthLast) return static_cast<char16_t>(c - kFullWidthOffset);
    return c == kIdeographicSpace ? u' ' : c;
}

// Any unit up to the space counts as blank, control characters included. The ideographic space is
// caught only because Folded has already turned it into ' '.
bool IsBlank(char16_t c) {
    return c <= u' ';
}

}  // namespace

std::u16string NormalizedCode(std::u16string_view text) {
    std::u16string folded;
    folded.reserve(text.size());
    for (const char16_t c : text) folded += Folded(c);
    size_t first = 0;
    while (first < folded.size() && IsBlank(folded[first])) ++first;
    size_t last = folded.size();
    while (last > first && IsBlank(folded[last - 1])) --last;
    return folded.substr(first, last - first);
}

std::string NormalizedCode(std::string_view text, unsigned codePage) {
    const std::optional<std::u16string> wide = MultiByteToWide(codePage, text);
    if (!wide) return std::string(text);
    return WideToMultiByte(codePage, NormalizedCode(*wide)).value_or(std::string(text));
}

}  // namespace platform
