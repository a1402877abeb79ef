/*
 * Finds the language-message lookups in C++ sources by lexing each file into identifier, string
 * and punctuation tokens, then scanning those tokens for calls of the two lookup functions. The
 * Lexer drops comments, character literals and the digits of numbers, decodes escapes and raw
 * strings, and tags each token with its line. Arguments splits a call's tokens at top-level
 * commas, and Literal and LiteralInside pull the package, key and default text out of the argument
 * positions listed in kLookups. A call whose three values are all literals becomes a message; any
 * other call, including an unclosed one, is recorded as an opaque site with its file and line.
 */
#include "tools/langgen/MessageCallSites.h"

#include "platform/core/FileIo.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string_view>

namespace tools::langgen {
namespace {

enum class TokenKind { Identifier, String, Punctuation };

struct Token {
    TokenKind kind;
    std::string text;  ///< a string literal's decoded bytes
    int line;
};

bool IsIdentifierStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Just enough of C++'s lexical rules to find calls and their literal arguments.
class Lexer {
  public:
    explicit Lexer(std::string_view text) : text_(text) {}

    // Each pass of the loop consumes at least one character. line_ counts newlines between tokens,
    // inside comments and inside raw strings, so every token carries its source line.
    std::vector<Token> Tokens() {
        std::vector<Token> tokens;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++pos_;
            } else if (text_.substr(pos_, 2) == "//") {
                // Stops before the newline, so the branch above counts it.
                SkipTo("\n", false);
            } else if (text_.substr(pos_, 2) == "/*") {
                SkipTo("*/", true);
            } else if (c == '"') {
                tokens.push_back({TokenKind::String, QuotedString(), line_});
            } else if (c == '\'') {
                // Character literals are dropped, so a '"' or '(' inside one cannot start a string
                // or look like a call.
                QuotedChar();
            } else if (IsIdentifierStart(c)) {
                const size_t start = pos_;
                while (pos_ < text_.size() && IsIdentifierChar(text_[pos_])) ++pos_;
                std::string identifier(text_.substr(start, pos_ - start));
                // An identifier ending in R right before a quote opens a raw string, e.g.
                // R"x(...)x" or u8R"(...)".
                if (pos_ < text_.size() && text_[pos_] == '"' && identifier.ends_with('R'))
                    tokens.push_back({TokenKind::String, RawString(), line_});
                else if (pos_ < text_.size() && text_[pos_] == '"' && IsEncodingPrefix(identifier))
                    continue;  // u8"..." and friends: the literal follows
                else
                    tokens.push_back({TokenKind::Identifier, std::move(identifier), line_});
            } else if (std::isdigit(static_cast<unsigned char>(c))) {
                // Numbers may carry digit separators (1'000), which are no character literals.
                while (pos_ < text_.size() &&
                       (IsIdentifierChar(text_[pos_]) || text_[pos_] == '\'' || text_[pos_] == '.'))
                    ++pos_;
                // The digits are replaced by one placeholder token, so a number can neither start
                // an identifier nor be read as one.
                tokens.push_back({TokenKind::Punctuation, "0", line_});
            } else {
                // Multi-character operators such as "::" become one token per character.
                tokens.push_back({TokenKind::Punctuation, std::string(1, c), line_});
                ++pos_;
            }
        }
        return tokens;
    }

  private:
    static bool IsEncodingPrefix(std::string_view identifier) {
        return identifier == "u8" || identifier == "u" || identifier == "U" || identifier == "L";
    }

    void SkipTo(std::string_view end, bool pastEnd) {
        const size_t found = text_.find(end, pos_ + 2);
        const size_t stop =
            found == std::string_view::npos ? text_.size() : found + (pastEnd ? end.size() : 0);
        line_ += static_cast<int>(std::count(text_.begin() + static_cast<std::ptrdiff_t>(pos_),
                                             text_.begin() + static_cast<std::ptrdiff_t>(stop), '\n'));
        pos_ = stop;
    }

    std::string QuotedString() {
        std::string decoded;
        ++pos_;
        // The string ends at its closing quote, or at a line break or the end of the text when
        // unclosed; the step after the loop moves past that terminator.
        while (pos_ < text_.size() && text_[pos_] != '"' && text_[pos_] != '\n') {
            if (text_[pos_] == '\\' && pos_ + 1 < text_.size())
                decoded += Escape();
            else
                decoded += text_[pos_++];
        }
        ++pos_;
        return decoded;
    }

    void QuotedChar() {
        ++pos_;
        while (pos_ < text_.size() && text_[pos_] != '\'' && text_[pos_] != '\n')
            pos_ += text_[pos_] == '\\' ? 2 : 1;
        ++pos_;
    }

    // R"delimiter(...)delimiter"
    std::string RawString() {
        const size_t open = text_.find('(', pos_);
        if (open == std::string_view::npos) {
            pos_ = text_.size();
            return {};
        }
        // The delimiter is whatever sits between the quote and "(": for R"x(a)x" the closing
        // sequence is )x".
        const std::string closing = ")" + std::string(text_.substr(pos_ + 1, open - pos_ - 1)) + "\"";
        const size_t close = text_.find(closing, open);
        const size_t end = close == std::string_view::npos ? text_.size() : close;
        std::string content(text_.substr(open + 1, end - open - 1));
        line_ += static_cast<int>(std::count(content.begin(), content.end(), '\n'));
        // When no closing sequence is found, end is the text's size and min keeps pos_ in range.
        pos_ = std::min(text_.size(), end + closing.size());
        return content;
    }

    // The escape sequence at pos_ (a backslash), as its byte.
    char Escape() {
        const char c = text_[pos_ + 1];
        pos_ += 2;
        switch (c) {
            case 'n':
                return '\n';
            case 'r':
                return '\r';
            case 't':
                return '\t';
            case 'a':
                return '\a';
            case 'b':
                return '\b';
            case 'f':
                return '\f';
            case 'v':
                return '\v';
            case 'x':
                // At most two hex digits are read: "\x41" gives 0x41.
                return static_cast<char>(Number(16, 2));
            default:
                if (c >= '0' && c <= '7') {
                    // Steps back onto the first octal digit, which pos_ already passed, so Number
                    // reads up to three digits: "\101" gives 65, 'A'.
                    --pos_;
                    return static_cast<char>(Number(8, 3));
                }
                return c;  // \\ \" \' \?
        }
    }

    unsigned Number(int base, size_t maxDigits) {
        unsigned value = 0;
        for (size_t digits = 0; digits < maxDigits && pos_ < text_.size(); ++digits, ++pos_) {
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text_[pos_])));
            // A character that is no digit gets 99, which exceeds any base, so the scan stops with
            // pos_ on that character.
            const int digit = std::isdigit(static_cast<unsigned char>(c))
                                  ? c - '0'
                                  : (c >= 'a' && c <= 'f' ? c - 'a' + 10 : 99);
            if (digit >= base) break;
            value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        }
        return value;
    }

    std::string_view text_;
    size_t pos_ = 0;
    int line_ = 1;
};

using Argument = std::vector<Token>;

// The arguments of the call whose "(" is at `open`; nullopt when the call is not closed.
std::optional<std::vector<Argument>> Arguments(const std::vector<Token>& tokens, size_t open) {
    // Starts with one empty argument, so f() yields a single empty argument.
    std::vector<Argument> arguments(1);
    int depth = 0;
    for (size_t i = open; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.kind == TokenKind::Punctuation) {
            const char c = token.text[0];
            if (c == '(' || c == '[' || c == '{') {
                // The call's own "(" is consumed without entering an argument; nested brackets
                // stay in the argument's tokens.
                if (depth++ == 0) continue;
            } else if (c == ')' || c == ']' || c == '}') {
                // Example: f(a, g(b, c)) gives the arguments [a] and [g ( b , c )].
                if (--depth == 0) return arguments;
            } else if (c == ',' && depth == 1) {
                arguments.emplace_back();
                continue;
            }
        }
        arguments.back().push_back(token);
    }
    return std::nullopt;
}

// A parameter list ("TDesignType designType", "const std::string& key") has a type next to a name.
bool IsDeclaration(const std::vector<Argument>& arguments) {
    // Any two adjacent identifiers count, e.g. "const std" in "const std::string&" or "TDesignType
    // designType".
    for (const Argument& argument : arguments)
        for (size_t i = 1; i < argument.size(); ++i)
            if (argument[i].kind == TokenKind::Identifier && argument[i - 1].kind == TokenKind::Identifier)
                return true;
    return false;
}

// An argument that is nothing but (adjacent) string literals.
std::optional<std::string> Literal(const Argument& argument) {
    // An empty argument is no literal, so a blank position makes the call opaque.
    if (argument.empty()) return std::nullopt;
    std::string text;
    for (const Token& token : argument) {
        // "ab" "cd" joins to "abcd"; any other token in the argument, such as a _gb suffix,
        // rejects it.
        if (token.kind != TokenKind::String) return std::nullopt;
        text += token.text;
    }
    return text;
}

// The first run of string literals inside an expression: DesignText("..."), "..."_gb, "...".
std::optional<std::string> LiteralInside(const Argument& argument) {
    auto first = std::find_if(argument.begin(), argument.end(),
                              [](const Token& token) { return token.kind == TokenKind::String; });
    if (first == argument.end()) return std::nullopt;
    std::string text;
    // Stops at the first non-string token, so for "..."_gb only the literal's bytes are kept.
    for (; first != argument.end() && first->kind == TokenKind::String; ++first) text += first->text;
    return text;
}

struct LookupFunction {
    std::string_view name;
    size_t packageArgument;
    size_t keyArgument;
    size_t defaultArgument;
};

// Argument positions are zero-based: GetLangMessage reads package, key and default at 1, 2, 3;
// GetLangText at 0, 1, 4.
constexpr LookupFunction kLookups[] = {{"GetLangMessage", 1, 2, 3}, {"GetLangText", 0, 1, 4}};

}  // namespace

CallSites FindCallSites(const std::string& sourceText, const std::string& fileName) {
    CallSites sites;
    const std::vector<Token> tokens = Lexer(sourceText).Tokens();
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Identifier || tokens[i + 1].text != "(") continue;
        const auto lookup = std::find_if(std::begin(kLookups), std::end(kLookups),
                                         [&](const LookupFunction& f) { return f.name == tokens[i].text; });
        if (lookup == std::end(kLookups)) continue;
        const std::optional<std::vector<Argument>> arguments = Arguments(tokens, i + 1);
        // A parameter list marks a declaration or definition of the lookup function, so it is
        // neither a message nor opaque.
        if (arguments && IsDeclaration(*arguments)) continue;
        std::optional<std::string> package, key, text;
        // An unclosed call or one with too few arguments leaves all three values empty and is
        // recorded as opaque.
        if (arguments && arguments->size() > lookup->defaultArgument) {
            package = Literal((*arguments)[lookup->packageArgument]);
            key = Literal((*arguments)[lookup->keyArgument]);
            text = LiteralInside((*arguments)[lookup->defaultArgument]);
        }
        if (package && key && text)
            sites.messages.push_back({*package, *key, *text});
        else
            sites.opaque.push_back({fileName, tokens[i].line});
    }
    return sites;
}

CallSites FindCallSitesInTree(const std::string& sourceDir) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const char* folder : {"framework", "jobs", "module"}) {
        const fs::path root = fs::path(sourceDir) / folder;
        // A missing folder is skipped instead of being handed to the directory iterator.
        if (!fs::is_directory(root)) continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
            const fs::path& path = entry.path();
            if (entry.is_regular_file() && (path.extension() == ".cpp" || path.extension() == ".h"))
                files.push_back(path);
        }
    }
    // Sorting the full paths makes the output order independent of the order the file system lists
    // entries in.
    std::sort(files.begin(), files.end());
    CallSites all;
    for (const fs::path& file : files) {
        // generic_string uses forward slashes, so recorded file names look the same on every
        // platform.
        const std::string relative = file.lexically_relative(sourceDir).generic_string();
        // An unreadable file is scanned as empty text and adds nothing.
        CallSites sites = FindCallSites(platform::ReadWholeFile(file.string()).value_or(""), relative);
        all.messages.insert(all.messages.end(), sites.messages.begin(), sites.messages.end());
        all.opaque.insert(all.opaque.end(), sites.opaque.begin(), sites.opaque.end());
    }
    return all;
}

}  // namespace tools::langgen
