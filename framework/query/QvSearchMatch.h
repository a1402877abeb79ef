#pragma once
// How quick locate compares: the text a column shows, without its trailing blanks, against the
// search text. Without case sensitivity both are upper-cased (ASCII letters only, never the second
// byte of a double-byte character); with whole words the texts must be equal, otherwise the search
// text must occur in the column text, starting on a character boundary. Smart matching compares the
// forms of platform/transliteration/SmartText.h instead: the search text also matches by pinyin
// initials, and traditional or full-width forms count as their simplified, half-width forms.
//
// A matcher prepares the search text once and then folds each column text once, into buffers it
// reuses, so a search over many rows allocates nothing per row.

#include "platform/transliteration/SmartText.h"

#include <string>
#include <string_view>

namespace framework {

struct TSearchRules {
    bool caseSensitive = false;
    bool wholeWords = false;
    bool smart = false;
};

class TSearchMatcher {
  public:
    /// `searchText` and the column texts are ANSI texts of `codePage`. Smart rules need `folder`, a
    /// folder of that code page, which must outlive the matcher; it is not used otherwise.
    TSearchMatcher(std::string_view searchText, const TSearchRules& rules, unsigned codePage,
                   platform::SmartTextFolder* folder = nullptr);

    bool Matches(std::string_view columnText);

  private:
    bool MatchesPlain(std::string_view text);
    bool MatchesSmart(std::string_view text);

    TSearchRules rules_;
    unsigned codePage_;
    platform::SmartTextFolder* folder_;
    /// The search text as compared: upper-cased unless case-sensitive.
    std::string search_;
    /// Column texts are upper-cased before they are compared (not when the search text has no letter).
    bool upperColumns_ = false;
    /// Smart rules: the search text's text form, compared with both forms of the column text (so a
    /// Han character typed never stands for its initial).
    std::u32string smartSearch_;
    /// Buffers for the column text being compared.
    std::string upper_;
    platform::SmartForms forms_;
};

}  // namespace framework
