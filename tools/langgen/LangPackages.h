#pragma once
// What each class's language file holds, in design texts: the texts the class brings in itself and
// the messages looked up under its name.
//
// A text belongs to the class that introduces it. The classes' language files are applied along the
// class chain from the topmost ancestor down, so a class's file holds exactly the texts in which a new
// instance of the class differs from a new instance of its parent class: texts of components the
// class adds and texts it changes. When a class replaces an ancestor's Chinese text by one without
// Chinese, its file carries that text too, or the ancestor's translation would come back.

#include "tools/langgen/DesignTexts.h"
#include "tools/langgen/MessageCallSites.h"

#include <string>
#include <vector>

namespace tools::langgen {

struct LangPackage {
    std::string className;
    std::vector<DesignText> texts;
    std::vector<LangMessage> messages;
    /// The item captions of each menu of an instance (see CollectMenus), whoever brought them in.
    std::vector<std::vector<std::string>> menus;
};

/// The texts of `own` that a class's file must carry, given the texts of a new instance of its
/// parent class (`base`; nullptr when the parent has no language file). Where the parent's file
/// would set a line of a string list that the class's instance does not have (the reader would
/// append it), a note goes to `problems`.
std::vector<DesignText> IntroducedTexts(const std::string& className, const std::vector<DesignText>& own,
                                        const std::vector<DesignText>* base,
                                        std::vector<std::string>& problems);

/// One package per class of LanguageClasses() (instances are created headless, without a
/// connection), then one per further package that only has messages. The process must run with the
/// GB code page (design texts are GB).
std::vector<LangPackage> CollectPackages(const std::vector<LangMessage>& messages,
                                         std::vector<std::string>& problems);

}  // namespace tools::langgen
