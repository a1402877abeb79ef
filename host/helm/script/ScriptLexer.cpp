/*
 * Splits one script line into tokens in a single pass: blanks are skipped, the bare part of a word
 * is gathered up to a blank or a double quote, and a quoted text that follows is collected with
 * its escapes resolved by Unescape.
 */
#include "host/helm/script/ScriptLexer.h"

#include "host/helm/script/ScriptError.h"

namespace helm::script {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

char Unescape(char c, int lineNumber) {
    switch (c) {
        case '"':
            return '"';
        case '\\':
            return '\\';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        default:
            throw ScriptError(lineNumber, std::string("unknown escape \\") + c + " in a text");
    }
}

}  // namespace

std::vector<Token> SplitLine(std::string_view line, int lineNumber) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (true) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        // A '#' ends the line only where a word would start; inside a word, as in a#b, it is kept
        // as an ordinary character.
        if (i == line.size() || line[i] == '#') return tokens;

        Token token;
        while (i < line.size() && !IsBlank(line[i]) && line[i] != '"') token.word += line[i++];
        if (i < line.size() && line[i] == '"') {
            std::string text;
            for (++i;; ++i) {
                if (i == line.size()) throw ScriptError(lineNumber, "a text has no closing double quote");
                if (line[i] == '"') break;
                if (line[i] == '\\') {
                    if (++i == line.size()) throw ScriptError(lineNumber, "a text ends in a backslash");
                    text += Unescape(line[i], lineNumber);
                } else {
                    text += line[i];
                }
            }
            // Steps past the closing quote; a character glued to it, as in "a"b, is rejected
            // rather than starting a second token.
            ++i;
            if (i < line.size() && !IsBlank(line[i]))
                throw ScriptError(lineNumber, "a blank must follow the closing double quote");
            token.text = std::move(text);
        }
        tokens.push_back(std::move(token));
    }
}

}  // namespace helm::script
