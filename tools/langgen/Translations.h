#pragma once
// The text of each language for a design text (UTF-8): Simplified Chinese as designed, Traditional
// Chinese from the conversion library, English from the dictionary.

#include "tools/langgen/EnglishDictionary.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tools::langgen {

/// The Traditional Chinese of a design text: the conversion library's GB-to-BIG5 answer, the text
/// the code converter makes of it at run time. nullopt, with the reason in `why`, when a character
/// ends up without a BIG5 code or without a GB code (the reader passes file texts through the
/// process code page, GB or BIG5, before they reach the interface).
std::optional<std::string> TraditionalOf(const std::string& utf8, std::string& why);

/// Looks up English and remembers what it could not find or did not like.
class EnglishTranslator {
  public:
    explicit EnglishTranslator(const EnglishDictionary& dictionary) : dictionary_(dictionary) {}

    /// Each line and each tab-separated part of it with Chinese becomes its dictionary entry; parts
    /// without Chinese (the values of mapped lists, field names, operator tokens) stay. nullopt when
    /// a part has no entry. `where` names the text in notes about a faulty entry.
    std::optional<std::string> Translate(const std::string& utf8, const std::string& where);

    /// Chinese parts without an entry, in sorted order.
    const std::set<std::string>& Missing() const { return missing_; }
    /// Entries whose English drops or adds a placeholder (%s, %d) or an accelerator (&A), or is not
    /// plain ASCII (the English interface runs on code page 437).
    const std::vector<std::string>& Faults() const { return faults_; }
    /// Entries that no text asked for.
    std::vector<std::string> Unused() const;

    /// Notes a fault when two items of one menu (`captions`, Chinese) would share an accelerator
    /// letter in English. Items without English are left to Missing().
    void CheckMenu(const std::vector<std::string>& captions, const std::string& where);

  private:
    std::optional<std::string> TranslateLine(const std::string& utf8, const std::string& where);
    void Check(const std::string& chinese, const std::string& english, const std::string& where);

    const EnglishDictionary& dictionary_;
    std::set<std::string> used_;
    std::set<std::string> missing_;
    std::set<std::string> checked_;
    std::vector<std::string> faults_;
};

}  // namespace tools::langgen
