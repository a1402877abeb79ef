/*
 * Splits client SQL the way SQLite splits it, so guards elsewhere see the same token boundaries as
 * the engine. Lexer keeps one position, at_. Run asks Next for one token at a time, and each
 * helper advances at_ past its token, so the tokens cover the text end to end without gaps.
 * Tokenize first bounds the size and refuses NUL bytes, and afterwards refuses parameters.
 * NameText and IsKeyword interpret single tokens.
 */
#include "server/sql/SqlLexer.h"

#include "platform/core/AnsiString.h"
#include "server/storage/StorageErrors.h"

#include <algorithm>
#include <array>

namespace server {
namespace {

// Symbol tries these pairs before a single character, so <= is one Symbol rather than < followed
// by =.
constexpr std::array<std::string_view, 9> kTwoCharacterSymbols = {
    "<=", ">=", "<>", "!=", "==", "||", "<<", ">>", "->"};

// The blanks of the engine; a vertical tab is none.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Bytes of multi-byte characters belong to names, as SQLite reads them.
bool StartsWord(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool ContinuesWord(char c) {
    return StartsWord(c) || IsDigit(c) || c == '$';
}

class Lexer {
  public:
    explicit Lexer(std::string_view sql) : sql_(sql) {}

    std::vector<Token> Run() {
        std::vector<Token> tokens;
        while (at_ < sql_.size()) {
            const size_t start = at_;
            const TokenKind kind = Next();
            tokens.push_back({kind, sql_.substr(start, at_ - start)});
        }
        return tokens;
    }

  private:
    // Peek gives NUL past the end; Tokenize refuses NUL inside the text, so here NUL only ever
    // means the end.
    char Peek(size_t ahead = 0) const { return at_ + ahead < sql_.size() ? sql_[at_ + ahead] : '\0'; }
    bool AtEnd() const { return at_ >= sql_.size(); }

    TokenKind Next() {
        const char c = Peek();
        if (IsSpace(c)) return While(IsSpace, TokenKind::Space);
        if (c == '-' && Peek(1) == '-') return LineComment();
        if (c == '/' && Peek(1) == '*') return BlockComment();
        if (c == '\'') return Quoted('\'', '\'', TokenKind::String, "a text in single quotes");
        if (c == '"') return Quoted('"', '"', TokenKind::QuotedName, "a name in double quotes");
        if (c == '`') return Quoted('`', '`', TokenKind::QuotedName, "a name in back quotes");
        if (c == '[') return Quoted('[', ']', TokenKind::QuotedName, "a name in brackets");
        // A dot followed by a digit starts a number, so .5 is one Number token rather than a
        // Symbol and a Number.
        if (IsDigit(c) || (c == '.' && IsDigit(Peek(1)))) return Number();
        // $$ is tested before the $name parameter form below, so $$T gives a CompanyPrefix and
        // then the Word T.
        if (c == '$' && Peek(1) == '$') {
            at_ += 2;
            return TokenKind::CompanyPrefix;
        }
        if (c == '?') {
            ++at_;
            // ?, ?1 and ?12 each form one Parameter token.
            return While(IsDigit, TokenKind::Parameter);
        }
        // As the engine reads them: a sign followed by at least one character of a name.
        if ((c == ':' || c == '@' || c == '#' || c == '$') && ContinuesWord(Peek(1))) {
            ++at_;
            return While(ContinuesWord, TokenKind::Parameter);
        }
        // Words are tested after every prefixed form, so a name never swallows a leading sign.
        if (StartsWord(c)) return While(ContinuesWord, TokenKind::Word);
        return Symbol();
    }

    template <class Predicate>
    TokenKind While(Predicate predicate, TokenKind kind) {
        while (!AtEnd() && predicate(Peek())) ++at_;
        return kind;
    }

    TokenKind LineComment() {
        const size_t end = sql_.find('\n', at_);
        // A line comment stops before its newline, which becomes the next Space token; without a
        // newline it runs to the end of the text.
        at_ = end == std::string_view::npos ? sql_.size() : end;
        return TokenKind::Comment;
    }

    TokenKind BlockComment() {
        const size_t end = sql_.find("*/", at_ + 2);
        if (end == std::string_view::npos) throw ERequestRefused("a comment /* is not closed");
        at_ = end + 2;
        return TokenKind::Comment;
    }

    // A doubled closing quote stands for the quote itself, except in brackets.
    TokenKind Quoted(char open, char close, TokenKind kind, std::string_view what) {
        ++at_;
        while (true) {
            const size_t end = sql_.find(close, at_);
            if (end == std::string_view::npos) throw ERequestRefused(std::string(what) + " is not closed");
            at_ = end + 1;
            // Example: for 'it''s' the first closing quote found is followed by another, so both
            // are skipped and the search resumes; the last quote ends the token. Brackets have no
            // doubling, so [a]] ends at the first ].
            if (open == '[' || Peek() != close) return kind;
            ++at_;
        }
    }

    TokenKind Number() {
        // Hex applies only when a hex digit follows 0x; 0x alone reads as the Number 0 followed by
        // the Word x.
        if (Peek() == '0' && (Peek(1) == 'x' || Peek(1) == 'X') && IsHexDigit(Peek(2))) {
            at_ += 2;
            return While(IsHexDigit, TokenKind::Number);
        }
        While(IsDigit, TokenKind::Number);
        if (Peek() == '.') {
            ++at_;
            While(IsDigit, TokenKind::Number);
        }
        // An exponent needs a digit after the e, or a sign and then a digit; 1e stays the Number 1
        // followed by the Word e.
        const bool signedExponent = (Peek(1) == '+' || Peek(1) == '-') && IsDigit(Peek(2));
        if ((Peek() == 'e' || Peek() == 'E') && (IsDigit(Peek(1)) || signedExponent)) {
            at_ += signedExponent ? 2 : 1;
            While(IsDigit, TokenKind::Number);
        }
        return TokenKind::Number;
    }

    TokenKind Symbol() {
        const std::string_view pair = sql_.substr(at_, 2);
        // At the last character substr yields only one character, which matches no pair, so one
        // character is taken.
        at_ += std::ranges::find(kTwoCharacterSymbols, pair) != kTwoCharacterSymbols.end() ? 2 : 1;
        return TokenKind::Symbol;
    }

    std::string_view sql_;
    size_t at_ = 0;
};

}  // namespace

std::vector<Token> Tokenize(std::string_view sql, bool positionalParameters) {
    // Size and NUL are checked before lexing, so an oversized text is refused without being
    // scanned.
    if (sql.size() > kMaxClientSqlBytes)
        throw ERequestRefused("the SQL text is longer than " + std::to_string(kMaxClientSqlBytes) + " bytes");
    if (sql.find('\0') != std::string_view::npos)
        throw ERequestRefused("the SQL text contains a NUL character");
    std::vector<Token> tokens = Lexer(sql).Run();
    // With positionalParameters only a bare ? passes; ?1 and the named forms are refused either
    // way.
    for (const Token& token : tokens)
        if (token.kind == TokenKind::Parameter && !(positionalParameters && token.text == "?"))
            throw ERequestRefused("\"" + std::string(token.text) +
                                  "\" is a parameter; client SQL holds values as literals, never parameters");
    return tokens;
}

bool IsKeyword(const Token& token, std::string_view keyword) {
    return token.kind == TokenKind::Word && platform::SameText(token.text, keyword);
}

std::string NameText(const Token& token) {
    if (token.kind != TokenKind::QuotedName) return std::string(token.text);
    const char quote = token.text.front();
    // inner drops the first and last characters, the quotes; Quoted only ends a QuotedName on its
    // closing character.
    const std::string_view inner = token.text.substr(1, token.text.size() - 2);
    if (quote == '[') return std::string(inner);
    // For the token "a""b" the inner text a""b becomes a"b: the loop copies one quote and skips
    // the quote that follows it.
    std::string name;
    for (size_t i = 0; i < inner.size(); ++i) {
        name += inner[i];
        if (inner[i] == quote) ++i;  // the second of a doubled quote
    }
    return name;
}

}  // namespace server
