#include "framework/query/QvSearchMatch.h"

#include "platform/core/AnsiString.h"

#include <stdexcept>

namespace framework {
namespace {

std::string_view WithoutTrailingBlanks(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    return text;
}

// Whether a text has a single-byte letter. Without one, upper-casing a column text cannot change
// whether the text occurs in it: the letters it would change never meet the text's characters.
bool HasLetters(std::string_view text, unsigned codePage) {
    for (size_t i = 0; i < text.size(); i += platform::CharLengthAt(text, i, codePage)) {
        const char c = text[i];
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    }
    return false;
}

// Folded texts hold whole characters, so any occurrence is one of characters.
bool Contains(std::u32string_view text, std::u32string_view part) {
    return !part.empty() && text.find(part) != std::u32string_view::npos;
}

}  // namespace

TSearchMatcher::TSearchMatcher(std::string_view searchText, const TSearchRules& rules, unsigned codePage,
                               platform::SmartTextFolder* folder)
    : rules_(rules), codePage_(codePage), folder_(folder), search_(searchText) {
    if (rules_.smart) {
        if (!folder_ || folder_->CodePage() != codePage_)
            throw std::invalid_argument("smart matching needs a folder of the texts' code page");
        folder_->Fold(searchText, rules_.caseSensitive, forms_);
        smartSearch_ = forms_.text;
    } else if (!rules_.caseSensitive && HasLetters(search_, codePage_)) {
        platform::AnsiUpperCaseInPlace(search_, codePage_);
        upperColumns_ = true;
    }
}

bool TSearchMatcher::Matches(std::string_view columnText) {
    const std::string_view text = WithoutTrailingBlanks(columnText);
    return rules_.smart ? MatchesSmart(text) : MatchesPlain(text);
}

bool TSearchMatcher::MatchesPlain(std::string_view text) {
    if (upperColumns_) {
        upper_.assign(text);
        platform::AnsiUpperCaseInPlace(upper_, codePage_);
        text = upper_;
    }
    if (rules_.wholeWords) return text == search_;
    return platform::AnsiPos(search_, text, 1, codePage_) != 0;
}

bool TSearchMatcher::MatchesSmart(std::string_view text) {
    folder_->Fold(text, rules_.caseSensitive, forms_);
    if (rules_.wholeWords) return forms_.text == smartSearch_ || forms_.initials == smartSearch_;
    return Contains(forms_.text, smartSearch_) || Contains(forms_.initials, smartSearch_);
}

}  // namespace framework
