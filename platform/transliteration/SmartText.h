#pragma once
// Texts as smart matching compares them: ANSI texts of one code page, folded character by character
// (SmartCharacter.h) into two forms. A search text matches a column text when it occurs in the
// column's text form, or, written in letters, in its initials form: «zx» finds 直销, 類 finds 类,
// ＡＢＣ finds ABC.

#include "platform/transliteration/SmartCharacter.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct SmartForms {
    /// Every character folded; ASCII letters upper-cased unless the case is kept.
    std::u32string text;
    /// The text form with every Han character replaced by its pinyin initial (lower case when the case
    /// is kept, else upper case as every letter).
    std::u32string initials;
};

/// Folds the texts of one code page. Each ANSI character is decoded and folded the first time it is
/// seen and remembered, so a text costs one look-up per character. For one thread at a time.
class SmartTextFolder {
  public:
    explicit SmartTextFolder(unsigned codePage);

    unsigned CodePage() const { return codePage_; }
    /// Puts the forms of `ansi` into `forms`, whose storage is reused.
    void Fold(std::string_view ansi, bool keepCase, SmartForms& forms);

  private:
    /// The smart forms of the character whose ANSI code (a byte, or lead * 256 + trail) is `code`.
    const SmartCharacter& Known(unsigned code, std::string_view bytes);

    unsigned codePage_;
    /// The bytes that lead a pair and those that complete one in the code page.
    std::array<bool, 256> lead_{};
    std::array<bool, 256> trail_{};
    /// By ANSI code; a `folded` of 0 marks a character not yet seen.
    std::vector<SmartCharacter> known_;
};

}  // namespace platform
