#pragma once
// The language files of every package in the three languages, as the reader reads them: UTF-8 XML
// with a declaration, the class name as the root element, one element per component (its texts as
// attributes named by property path) and one per message (its text in "Msg").

#include "tools/langgen/EnglishDictionary.h"
#include "tools/langgen/LangPackages.h"

#include <map>
#include <string>
#include <vector>

namespace tools::langgen {

/// The language folders and the interface code pages that choose them.
struct Language {
    const char* folder;  ///< "CHS", "CHT", "ENG"
    unsigned codePage;
};
inline constexpr Language kLanguages[] = {{"CHS", 936}, {"CHT", 950}, {"ENG", 437}};

struct Generated {
    /// File content by path below the MultiLanguage folder ("ENG/TfrmBase.Lng"). A package without
    /// texts or messages has no file.
    std::map<std::string, std::string> files;
    /// Faults that make the files unusable: missing English first, as lines to paste into the
    /// dictionary.
    std::vector<std::string> problems;
    /// Dictionary entries no text asked for.
    std::vector<std::string> unusedEntries;
};

Generated GenerateLanguageFiles(const std::vector<LangPackage>& packages,
                                const EnglishDictionary& dictionary);

/// An element of a language file: its tag and its attributes in order.
struct XmlElement {
    std::string tag;
    std::vector<std::pair<std::string, std::string>> attributes;
};
/// One language file: the declaration, the root element with its attributes, then `elements` in order.
std::string LanguageFileText(const XmlElement& root, const std::vector<XmlElement>& elements);

}  // namespace tools::langgen
