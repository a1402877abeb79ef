#pragma once
// The words of one script line. Words are separated by blanks; a double quote starts a text that runs
// to the next unescaped double quote and may hold blanks and the escapes \" \\ \n \r \t. A word may end
// in a text (FIELD="value"). A '#' at the start of a word starts a comment that runs to the line's end.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace helm::script {

struct Token {
    /// The bare part: the whole word, or what stands before the opening quote ("FIELD=").
    std::string word;
    /// The text between the quotes, escapes resolved; nullopt for a bare word.
    std::optional<std::string> text;

    friend bool operator==(const Token&, const Token&) = default;
};

/// The tokens of a line; ScriptError for an unterminated text, an unknown escape or characters glued
/// to the closing quote.
std::vector<Token> SplitLine(std::string_view line, int lineNumber);

}  // namespace helm::script
