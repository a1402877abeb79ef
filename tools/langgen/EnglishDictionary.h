#pragma once
// The hand-written English of every Chinese design text and message: data/MultiLanguage/english.tsv,
// one "Chinese<TAB>English" pair a line. Lines starting with '#' and blank lines are skipped; in both
// columns \t, \r, \n and \\ stand for a tab, CR, LF and a backslash.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tools::langgen {

class EnglishDictionary {
  public:
    /// Malformed lines and Chinese texts listed twice are reported in `problems` (with their line
    /// numbers) and left out.
    static EnglishDictionary Parse(std::string_view text, std::vector<std::string>& problems);

    /// The English of a Chinese text; nullptr when the dictionary has none.
    const std::string* Find(const std::string& chinese) const;
    const std::map<std::string, std::string>& Entries() const { return entries_; }

  private:
    std::map<std::string, std::string> entries_;
};

/// A text as one column of the dictionary: tab, CR, LF and backslash escaped.
std::string EscapeColumn(std::string_view text);

}  // namespace tools::langgen
