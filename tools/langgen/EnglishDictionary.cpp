/*
 * Reads and writes the english.tsv dictionary: one Chinese text and its English translation per
 * line, separated by a tab. EscapeColumn and UnescapeColumn encode tab, carriage return, line feed
 * and backslash, so a text that holds them still fits in one column of one line. Parse records
 * every malformed or duplicate line in `problems` instead of stopping at the first, and Find looks
 * up a Chinese text by exact match.
 */
#include "tools/langgen/EnglishDictionary.h"

#include <optional>

namespace tools::langgen {
namespace {

// Undoes EscapeColumn. A backslash at the end of the column, or before any character but t, r, n
// or another backslash, makes the column invalid; for example, "a\q" gives nullopt.
std::optional<std::string> UnescapeColumn(std::string_view column) {
    std::string text;
    for (size_t i = 0; i < column.size(); ++i) {
        if (column[i] != '\\') {
            text += column[i];
            continue;
        }
        if (++i == column.size()) return std::nullopt;
        switch (column[i]) {
            case 't':
                text += '\t';
                break;
            case 'r':
                text += '\r';
                break;
            case 'n':
                text += '\n';
                break;
            case '\\':
                text += '\\';
                break;
            default:
                return std::nullopt;
        }
    }
    return text;
}

}  // namespace

// Each backslash is doubled, so the text a\n (a backslash followed by n) is written as a\\n and
// reads back as a backslash and n, not as a line feed.
std::string EscapeColumn(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '\t':
                escaped += "\\t";
                break;
            case '\r':
                escaped += "\\r";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\\':
                escaped += "\\\\";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

EnglishDictionary EnglishDictionary::Parse(std::string_view text, std::vector<std::string>& problems) {
    EnglishDictionary dictionary;
    int number = 0;
    while (!text.empty()) {
        // A last line without a line end is still read, and then the loop ends. The line number
        // counts every line, blank and comment lines included, so each problem points at the
        // file's own line.
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        // Files with CRLF line ends are accepted by dropping the '\r'.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line.starts_with('#')) continue;
        const std::string where = "english.tsv:" + std::to_string(number) + ": ";
        // Only the first tab splits the columns. A second tab stays, unchanged, inside the English
        // column.
        const size_t tab = line.find('\t');
        const std::optional<std::string> chinese =
            tab == std::string_view::npos ? std::nullopt : UnescapeColumn(line.substr(0, tab));
        const std::optional<std::string> english =
            tab == std::string_view::npos ? std::nullopt : UnescapeColumn(line.substr(tab + 1));
        if (!chinese || !english || chinese->empty() || english->empty()) {
            problems.push_back(where + "expected \"Chinese<TAB>English\" with valid escapes");
        } else if (!dictionary.entries_.emplace(*chinese, *english).second) {
            problems.push_back(where + "\"" + *chinese + "\" is listed twice");
        }
    }
    return dictionary;
}

// Returns nullptr when the text is not listed, otherwise a pointer to the stored English text.
const std::string* EnglishDictionary::Find(const std::string& chinese) const {
    const auto found = entries_.find(chinese);
    return found == entries_.end() ? nullptr : &found->second;
}

}  // namespace tools::langgen
