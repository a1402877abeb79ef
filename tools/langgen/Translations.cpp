/*
 * Turns a design text into its Traditional Chinese and English forms. TraditionalOf converts the
 * text from GB to BIG5 and back to UTF-8, and rejects it when a character is lost on the way,
 * which it detects as a change in the count of '?'. EnglishTranslator splits a text into lines and
 * each line into tab-separated parts, looks each part that needs translation up in the dictionary,
 * and records the entries used, the parts missing and the entries that break the placeholder,
 * accelerator or ASCII rules. Unused() reflects only the Translate and CheckMenu calls made before
 * it, so it belongs after all texts are translated.
 */
#include "tools/langgen/Translations.h"

#include "platform/core/CodePage.h"
#include "platform/rudirodezi/ChineseConversion.h"
#include "tools/langgen/DesignTexts.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace tools::langgen {
namespace {

using platform::kCodePageBig5;
using platform::kCodePageGb;

size_t Unknowns(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '?'));
}

// The bytes of `utf8` in a code page; nullopt when a character has no code there.
std::optional<std::string> Encoded(unsigned codePage, const std::string& utf8) {
    std::optional<std::string> bytes = platform::WideToMultiByte(codePage, platform::Utf8ToWide(utf8));
    // A '?' already in the text is kept in the comparison, so only added '?' characters count as
    // lost: "a?b" must encode with exactly one.
    if (!bytes || Unknowns(*bytes) != Unknowns(utf8)) return std::nullopt;
    return bytes;
}

// "%s", "%d", "%5.2f", "%%": what a formatting call fills in, in order.
std::vector<std::string> Placeholders(const std::string& text) {
    std::vector<std::string> found;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        size_t end = i + 1;
        while (end < text.size() &&
               (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.' || text[end] == '-'))
            ++end;
        // Digits, '.' and '-' may sit between '%' and the letter; "%d of %5.2f%%" yields "%d" and
        // "%5.2f", while the "%%" yields nothing.
        if (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) {
            found.push_back(text.substr(i, end - i + 1));
            i = end;
        }
    }
    return found;
}

// "&A" marks a menu or button accelerator; "&&" is a plain ampersand.
int Accelerators(const std::string& text) {
    int count = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        // "&&" is skipped as a pair and "& " is not counted: "Save && &Close" has one accelerator.
        if (text[i + 1] == '&') {
            ++i;
        } else if (text[i + 1] != ' ') {
            ++count;
        }
    }
    return count;
}

// The letter after the first single "&", upper-cased; 0 without one.
char AcceleratorLetter(const std::string& text) {
    // Example: "E&xit" gives 'X'; "A && B" gives 0.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&')
            return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
        ++i;
    }
    return 0;
}

// "a\tb\t" gives "a", "b" and ""; a text without tabs is one part.
std::vector<std::string> TabParts(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t tab; (tab = text.find('\t', start)) != std::string::npos; start = tab + 1)
        parts.push_back(text.substr(start, tab - start));
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

std::optional<std::string> TraditionalOf(const std::string& utf8, std::string& why) {
    const std::optional<std::string> gb = Encoded(kCodePageGb, utf8);
    if (!gb) {
        why = "has a character without a GB code";
        return std::nullopt;
    }
    const std::string big5 = platform::ConvertGbToBig5(*gb);
    const std::string traditional =
        platform::WideToUtf8(platform::MultiByteToWide(kCodePageBig5, big5).value_or(u""));
    // A character that has no BIG5 code adds a '?' during the conversion, which raises the count
    // above that of the input.
    if (Unknowns(traditional) != Unknowns(utf8)) {
        why = "has a character without a BIG5 code";
        return std::nullopt;
    }
    // The Traditional text must still encode in GB, because the reader passes it through the
    // process code page.
    if (!Encoded(kCodePageGb, traditional)) {
        why = "becomes \"" + traditional + "\", which has a character without a GB code";
        return std::nullopt;
    }
    return traditional;
}

std::optional<std::string> EnglishTranslator::Translate(const std::string& utf8, const std::string& where) {
    // A text of several lines (a table, a list of messages) is translated line by line.
    std::string english;
    bool complete = true;
    size_t start = 0;
    // Each line is translated even after one has failed, so missing_ collects every part of the
    // text that has no entry.
    for (size_t end;; start = end + 1) {
        end = utf8.find('\n', start);
        std::string line = utf8.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const bool carriageReturn = !line.empty() && line.back() == '\r';
        // The '\r' of a CRLF line is taken off before lookup and put back after, so "A\r\nB" keeps
        // its line ends.
        if (carriageReturn) line.pop_back();
        const std::optional<std::string> translated = TranslateLine(line, where);
        complete = complete && translated.has_value();
        if (complete) english += *translated + (carriageReturn ? "\r" : "");
        if (end == std::string::npos) break;
        // Newlines are only appended while the result is complete; an incomplete result is
        // discarded below.
        if (complete) english += "\n";
    }
    if (!complete) return std::nullopt;
    return english;
}

std::optional<std::string> EnglishTranslator::TranslateLine(const std::string& utf8,
                                                            const std::string& where) {
    std::vector<std::string> parts = TabParts(utf8);
    bool complete = true;
    for (std::string& part : parts) {
        if (!NeedsTranslation(part)) continue;
        // A used entry is marked for Unused() and checked once, then replaces the Chinese part;
        // the parts are rejoined with tabs.
        if (const std::string* entry = dictionary_.Find(part)) {
            used_.insert(part);
            Check(part, *entry, where);
            part = *entry;
        } else {
            missing_.insert(part);
            complete = false;
        }
    }
    if (!complete) return std::nullopt;
    std::string english = parts.front();
    for (size_t i = 1; i < parts.size(); ++i) english += "\t" + parts[i];
    return english;
}

void EnglishTranslator::Check(const std::string& chinese, const std::string& english,
                              const std::string& where) {
    // set::insert reports a repeat, so an entry used by many texts is checked and reported only
    // once, under the first text's name.
    if (!checked_.insert(chinese).second) return;
    const std::string entry = "english.tsv: \"" + EscapeColumn(chinese) + "\" (" + where + "): ";
    if (Placeholders(chinese) != Placeholders(english))
        faults_.push_back(entry + "the English must keep the placeholders of the Chinese, in order");
    if (Accelerators(chinese) != Accelerators(english))
        faults_.push_back(entry + "the English must have as many accelerators (&X) as the Chinese");
    if (std::any_of(english.begin(), english.end(),
                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        faults_.push_back(entry + "the English must be plain ASCII");
}

void EnglishTranslator::CheckMenu(const std::vector<std::string>& captions, const std::string& where) {
    std::map<char, std::string> taken;
    for (const std::string& caption : captions) {
        const std::optional<std::string> english = Translate(caption, where);
        const char letter = english ? AcceleratorLetter(*english) : 0;
        if (!letter) continue;
        // The map keeps the first caption for each letter, so "&Open" and "&Options" report a
        // shared &O, and a third item with O is reported against the first.
        const auto [other, added] = taken.emplace(letter, *english);
        if (!added)
            faults_.push_back(where + ": \"" + other->second + "\" and \"" + *english +
                              "\" share the accelerator &" + std::string(1, letter));
    }
}

std::vector<std::string> EnglishTranslator::Unused() const {
    std::vector<std::string> unused;
    // Order follows the dictionary's Entries(); an entry counts as used once any Translate call
    // looked it up.
    for (const auto& [chinese, english] : dictionary_.Entries())
        if (!used_.contains(chinese)) unused.push_back(chinese);
    return unused;
}

}  // namespace tools::langgen
