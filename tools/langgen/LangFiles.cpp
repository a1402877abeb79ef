/*
 * Builds the text of each package's language file in the three languages and gathers the faults
 * that keep files from being written. GenerateLanguageFiles gives each language a Translate
 * function: CHS keeps the text, CHT converts it with TraditionalOf and records the reason on
 * failure, and ENG asks the EnglishTranslator over the dictionary. PackageFile turns design texts
 * into attributes of the root or of one element per component, and messages into elements with a
 * Msg attribute. It drops the whole file if any text fails. LanguageFileText writes the XML
 * through AppendElement and EscapeAttribute.
 */
#include "tools/langgen/LangFiles.h"

#include "tools/langgen/Translations.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace tools::langgen {
namespace {

// Attribute values keep tabs and line breaks only as character references (a parser normalises raw
// ones to blanks).
std::string EscapeAttribute(const std::string& text) {
    // Single quotes pass through unchanged because every attribute is written in double quotes;
    // for example, "A\tB" becomes "A&#9;B".
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\t':
                escaped += "&#9;";
                break;
            case '\n':
                escaped += "&#10;";
                break;
            case '\r':
                escaped += "&#13;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// With open true, the tag is left open for the root's children; otherwise the element closes
// itself.
void AppendElement(std::string& out, const XmlElement& element, bool open) {
    out += "<" + element.tag;
    for (const auto& [name, value] : element.attributes)
        out += " " + name + "=\"" + EscapeAttribute(value) + "\"";
    out += open ? ">\n" : "/>\n";
}

// Each language meets the same faults: one note each.
void RemoveRepeats(std::vector<std::string>& lines) {
    // Keeps the first occurrence of each line and the order of those first occurrences. A line is
    // moved only after it has been compared, and the list is replaced as a whole.
    std::vector<std::string> unique;
    for (std::string& line : lines)
        if (std::find(unique.begin(), unique.end(), line) == unique.end()) unique.push_back(std::move(line));
    lines = std::move(unique);
}

using Translate =
    std::function<std::optional<std::string>(const std::string& text, const std::string& where)>;

// The package's file in one language; nullopt when a text has no translation.
std::optional<std::string> PackageFile(const LangPackage& package, const Language& language,
                                       const Translate& translate, std::vector<std::string>& problems) {
    XmlElement root{package.className, {}};
    std::vector<XmlElement> elements;
    bool complete = true;
    // Code pages 936 and 950 are the CHS and CHT entries of kLanguages. Texts marked
    // convertedWhenShown are written only in the ENG file.
    const bool chinese = language.codePage == 936 || language.codePage == 950;
    for (const DesignText& text : package.texts) {
        if (chinese && text.convertedWhenShown) continue;
        // For example, "TfrmBase.btnOk.Caption", or "TfrmBase.Caption" when the text belongs to
        // the form itself.
        const std::string where =
            package.className + (text.element.empty() ? "" : "." + text.element) + "." + text.path;
        std::optional<std::string> translated = translate(text.text, where);
        // The loop goes on after a failure so that translate reports every missing text of the
        // package, but no file is written.
        if (!translated) {
            complete = false;
            continue;
        }
        // Texts without an element become root attributes. Other texts go to the element with that
        // tag, created on first use, so elements keep the order in which their components first
        // appear.
        XmlElement* element = &root;
        if (!text.element.empty()) {
            auto found = std::find_if(elements.begin(), elements.end(),
                                      [&](const XmlElement& e) { return e.tag == text.element; });
            element =
                found != elements.end() ? &*found : &elements.emplace_back(XmlElement{text.element, {}});
        }
        element->attributes.emplace_back(text.path, std::move(*translated));
    }
    for (const LangMessage& message : package.messages) {
        // A message element would share its tag with the root or with a component element, so the
        // package gets no file in this language.
        const bool taken = message.key == package.className ||
                           std::any_of(elements.begin(), elements.end(),
                                       [&](const XmlElement& e) { return e.tag == message.key; });
        if (taken) {
            problems.push_back(package.className + ": message key " + message.key +
                               " is also a component's name");
            complete = false;
            continue;
        }
        std::optional<std::string> translated =
            translate(message.text, package.className + "." + message.key);
        if (!translated) {
            complete = false;
            continue;
        }
        // Each message becomes its own element whose only attribute is Msg.
        elements.push_back({message.key, {{"Msg", std::move(*translated)}}});
    }
    // For example, one text missing from english.tsv drops ENG/<class>.Lng, while the CHS file can
    // still be written.
    if (!complete) return std::nullopt;
    return LanguageFileText(root, elements);
}

}  // namespace

std::string LanguageFileText(const XmlElement& root, const std::vector<XmlElement>& elements) {
    // The output is the declaration, then the root with its attributes, then each element indented
    // by two spaces and self-closed, then the closing root tag.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    AppendElement(text, root, true);
    for (const XmlElement& element : elements) {
        text += "  ";
        AppendElement(text, element, false);
    }
    return text + "</" + root.tag + ">\n";
}

Generated GenerateLanguageFiles(const std::vector<LangPackage>& packages,
                                const EnglishDictionary& dictionary) {
    Generated generated;
    std::vector<std::string> faults;
    EnglishTranslator english(dictionary);
    // CHS uses the design text unchanged, so it never fails.
    const Translate simplified = [](const std::string& text, const std::string&) { return text; };
    const Translate traditional = [&faults](const std::string& text, const std::string& where) {
        std::string why;
        std::optional<std::string> converted = TraditionalOf(text, why);
        if (!converted) faults.push_back(where + ": \"" + text + "\" " + why);
        return converted;
    };
    const Translate toEnglish = [&english](const std::string& text, const std::string& where) {
        return english.Translate(text, where);
    };
    // Index i pairs with kLanguages[i], so this order must stay CHS, CHT, ENG.
    const Translate* translations[] = {&simplified, &traditional, &toEnglish};

    for (const LangPackage& package : packages) {
        // Menus are checked for every package, including those skipped just below.
        for (const std::vector<std::string>& menu : package.menus)
            english.CheckMenu(menu, package.className + " menu");
        // A package without texts and messages gets no file in any language.
        if (package.texts.empty() && package.messages.empty()) continue;
        for (size_t i = 0; i < std::size(kLanguages); ++i)
            if (std::optional<std::string> file =
                    PackageFile(package, kLanguages[i], *translations[i], faults))
                generated.files.emplace(std::string(kLanguages[i].folder) + "/" + package.className + ".Lng",
                                        std::move(*file));
    }
    for (const std::string& chinese : english.Missing())
        generated.problems.push_back("no English in english.tsv for: " + EscapeColumn(chinese) + "\t");
    // Problems are ordered as missing English first, then the translator's faults, then CHT and
    // message-key faults.
    generated.problems.insert(generated.problems.end(), english.Faults().begin(), english.Faults().end());
    generated.problems.insert(generated.problems.end(), faults.begin(), faults.end());
    RemoveRepeats(generated.problems);
    generated.unusedEntries = english.Unused();
    return generated;
}

}  // namespace tools::langgen
