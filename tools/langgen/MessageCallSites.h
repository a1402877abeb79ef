#pragma once
// The messages the code looks up in the language files, found where the code asks for them: every
// call of GetLangMessage(designType, "Package", "key", default) and GetLangText("Section", "key", text,
// convert, default) in the module's sources.

#include <string>
#include <vector>

namespace tools::langgen {

/// One message: the class whose language file holds it, its key and its built-in text (UTF-8).
struct LangMessage {
    std::string package;
    std::string key;
    std::string text;
    friend bool operator==(const LangMessage&, const LangMessage&) = default;
};

/// A lookup whose package, key or default is not written out as a literal; the messages it asks
/// for must come from the registry of such messages.
struct OpaqueCallSite {
    std::string file;  ///< relative to the source folder
    int line = 0;
};

struct CallSites {
    std::vector<LangMessage> messages;
    std::vector<OpaqueCallSite> opaque;
};

/// The lookups in one source text. Comments are skipped; adjacent string literals are joined and
/// their escapes decoded. Declarations of the two functions are no lookups.
CallSites FindCallSites(const std::string& sourceText, const std::string& fileName);

/// The lookups in every .cpp and .h below the module's source folders (framework, jobs, module) of
/// `sourceDir`, in file-name order.
CallSites FindCallSitesInTree(const std::string& sourceDir);

}  // namespace tools::langgen
