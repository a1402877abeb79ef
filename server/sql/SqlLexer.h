#pragma once
// Splits SQL text from clients into tokens, so the guard can reason about names, keywords and
// punctuation without being fooled by quotes or comments.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace server {

enum class TokenKind {
    Space,
    Comment,     ///< -- to the end of the line, or /* ... */
    Word,        ///< a name or keyword
    QuotedName,  ///< "name", [name] or `name`
    String,      ///< 'text' with '' inside
    Number,
    Symbol,         ///< an operator or punctuation, one or two characters
    CompanyPrefix,  ///< "$$": the company database in front of a table name
    Parameter,      ///< ?, ?1, :name, @name, $name: a bound value to the engine, refused in client text
};

struct Token {
    TokenKind kind;
    std::string_view text;
};

/// The longest client SQL text the server reads.
inline constexpr size_t kMaxClientSqlBytes = 256 * 1024;

/// The tokens of `sql`, which they cover exactly and split where the engine splits them. Raises
/// ERequestRefused for a text longer than kMaxClientSqlBytes, a NUL character, a quote or block
/// comment that does not close, and a parameter: the engine reads "$a(...)" as one token however many
/// parentheses it holds, so a condition with one could close its WHERE, and clients have no values
/// to bind anyway. With `positionalParameters` a plain `?` passes (as a Parameter token): the
/// server's own statements bind their values so; every other parameter form is still refused.
std::vector<Token> Tokenize(std::string_view sql, bool positionalParameters = false);

/// True for a Word equal to `keyword` without regard to case.
bool IsKeyword(const Token& token, std::string_view keyword);

/// A Word or QuotedName as the name it stands for (quotes removed, doubled quotes halved).
std::string NameText(const Token& token);

/// True for blanks and comments, which separate tokens but mean nothing.
inline bool IsBlank(const Token& token) {
    return token.kind == TokenKind::Space || token.kind == TokenKind::Comment;
}

}  // namespace server
