/*
 * Classifies one INI line and converts between file content and its lines. ParseIniLine returns
 * views into the caller's line, so that line must outlive the result.
 */
#include "platform/core/IniLine.h"

#include "platform/core/AnsiString.h"

namespace platform {
namespace {

// Windows drops one pair of matching single or double quotes around a value.
std::string_view Unquoted(std::string_view value) {
    // "'x'" loses its quotes; a lone quote or mismatched quotes such as "'x\"" stay as written.
    const bool quoted =
        value.size() >= 2 && value.front() == value.back() && (value.front() == '"' || value.front() == '\'');
    return quoted ? value.substr(1, value.size() - 2) : value;
}

}  // namespace

IniLine ParseIniLine(std::string_view line) {
    const std::string_view text = TrimmedView(line);
    // The default IniLine is Kind::Other.
    if (text.empty() || text.front() == ';') return {};
    if (text.front() == '[') {
        const size_t close = text.find(']');
        if (close == std::string_view::npos) return {};
        // Text after the first ']' is ignored: "[ a ] junk" is section "a", and "[]" is a section
        // with an empty name.
        return {IniLine::Kind::Section, TrimmedView(text.substr(1, close - 1)), {}};
    }
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) return {};
    const std::string_view name = TrimmedView(text.substr(0, equals));
    if (name.empty()) return {};
    // Only the first '=' splits the line: "a=b=c" has name "a" and value "b=c".
    return {IniLine::Kind::Entry, name, Unquoted(TrimmedView(text.substr(equals + 1)))};
}

std::vector<std::string> SplitIniLines(std::string_view content) {
    const std::vector<std::string_view> views = SplitLines(content);
    return {views.begin(), views.end()};
}

std::string JoinIniLines(const std::vector<std::string>& lines) {
    std::string content;
    for (const std::string& line : lines) content += line + "\r\n";
    return content;
}

}  // namespace platform
