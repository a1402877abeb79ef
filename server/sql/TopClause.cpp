#include "server/sql/TopClause.h"

#include <algorithm>

namespace server {
namespace {

bool IsInteger(const Token& token) {
    return token.kind == TokenKind::Number &&
           std::ranges::all_of(token.text, [](char c) { return c >= '0' && c <= '9'; });
}

std::string Join(const std::vector<Token>& tokens, size_t from, size_t to) {
    std::string text;
    for (size_t at = from; at < to; ++at) text += tokens[at].text;
    return text;
}

}  // namespace

std::string TranslateTopClause(const std::vector<Token>& tokens) {
    std::vector<size_t> words;  // positions of the tokens that mean something
    for (size_t at = 0; at < tokens.size(); ++at)
        if (!IsBlank(tokens[at])) words.push_back(at);

    size_t top = 1;
    if (words.size() > 1 && (IsKeyword(tokens[words[1]], "DISTINCT") || IsKeyword(tokens[words[1]], "ALL")))
        top = 2;
    if (words.size() < top + 2 || !IsKeyword(tokens[words[0]], "SELECT") ||
        !IsKeyword(tokens[words[top]], "TOP") || !IsInteger(tokens[words[top + 1]]))
        return Join(tokens, 0, tokens.size());

    const size_t topAt = words[top];
    const size_t countAt = words[top + 1];
    // The limit goes right after the last token that means something, before a closing semicolon:
    // at the very end it would fall into a trailing line comment.
    size_t end = words.back() + 1;
    if (const size_t last = words.back(); tokens[last].kind == TokenKind::Symbol && tokens[last].text == ";")
        end = last;
    return Join(tokens, 0, topAt) + Join(tokens, countAt + 1, end) + " LIMIT " +
           std::string(tokens[countAt].text) + Join(tokens, end, tokens.size());
}

}  // namespace server
