/*
 * Decides lexically whether a client's PostgreSQL statement may run under an access rule, before
 * the server compiles it. The text is tokenized without blanks, the names a WITH defines are
 * found, and then reserved names, function calls and table names are each checked against fixed
 * lists or the rule. Writes must begin with INSERT, UPDATE or DELETE; reads must begin a query and
 * hold no command word anywhere. Any failure throws ERequestRefused, and the returned kind comes
 * only from the first token.
 */
#include "server/storage/postgres/PgGuard_p.h"

#include "platform/core/AnsiString.h"
#include "server/sql/SqlLexer.h"
#include "server/storage/StorageErrors.h"

#include <algorithm>
#include <span>

namespace server {
namespace {

// Functions that only compute a value from their arguments.
constexpr std::string_view kHarmlessFunctions[] = {
    "abs",    "avg",       "btrim",    "ceil",    "char_length", "coalesce", "concat", "concat_ws", "count",
    "floor",  "greatest",  "least",    "left",    "length",      "lower",    "ltrim",  "max",       "min",
    "mod",    "nullif",    "position", "replace", "right",       "round",    "rtrim",  "sign",      "strpos",
    "substr", "substring", "sum",      "to_char", "trim",        "upper",
};

// Words of the grammar that may stand before a parenthesis.
constexpr std::string_view kParenthesisKeywords[] = {
    "all",  "and",   "any",    "as",   "between", "cast", "else",     "exists",
    "from", "in",    "join",   "not",  "on",      "or",   "select",   "some",
    "then", "using", "values", "when", "where",   "with", "distinct", "into",
};

// Words that make a statement do more than read.
constexpr std::string_view kCommandWords[] = {
    "insert", "update",  "delete", "merge",   "truncate", "copy",      "call",    "do",       "set",
    "reset",  "grant",   "revoke", "alter",   "create",   "drop",      "lock",    "notify",   "listen",
    "vacuum", "analyze", "begin",  "commit",  "rollback", "savepoint", "prepare", "execute",  "declare",
    "fetch",  "move",    "close",  "refresh", "reindex",  "cluster",   "comment", "security", "discard",
};

// Case-insensitive, so COUNT matches count.
bool In(std::string_view word, std::span<const std::string_view> list) {
    return std::ranges::any_of(list,
                               [word](std::string_view item) { return platform::SameText(item, word); });
}

// The tokens that mean something.
std::vector<Token> Meaningful(std::string_view sql, bool positionalParameters) {
    // Blanks are removed so the checks below see a name and its parenthesis as neighbours.
    std::vector<Token> tokens = Tokenize(sql, positionalParameters);
    std::erase_if(tokens, [](const Token& token) { return IsBlank(token); });
    return tokens;
}

bool IsName(const Token& token) {
    return token.kind == TokenKind::Word || token.kind == TokenKind::QuotedName;
}

bool IsSymbol(const Token& token, std::string_view symbol) {
    return token.kind == TokenKind::Symbol && token.text == symbol;
}

// The index past the parenthesis that closes the one at `open`.
size_t PastClosing(const std::vector<Token>& tokens, size_t open) {
    // Counts depth from the opening parenthesis: for ( a ( b ) ) c it returns the index of c; an
    // unbalanced list returns tokens.size(), which callers treat as the end.
    int depth = 0;
    for (size_t i = open; i < tokens.size(); ++i) {
        if (IsSymbol(tokens[i], "(")) ++depth;
        if (IsSymbol(tokens[i], ")") && --depth == 0) return i + 1;
    }
    return tokens.size();
}

// The positions of the names a WITH defines: WITH [RECURSIVE] name [(columns)] AS [[NOT]
// MATERIALIZED] (query) [, ...]. Their column lists are no calls and their names no tables.
std::vector<size_t> QueryNames(const std::vector<Token>& tokens) {
    // For WITH t (a, b) AS (SELECT 1), u AS (SELECT 2) it records the positions of t and u; it
    // stops at the first element not in that shape.
    std::vector<size_t> names;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (!IsKeyword(tokens[i], "WITH")) continue;
        size_t at = i + 1;
        if (at < tokens.size() && IsKeyword(tokens[at], "RECURSIVE")) ++at;
        while (at < tokens.size() && IsName(tokens[at])) {
            const size_t name = at++;
            if (at < tokens.size() && IsSymbol(tokens[at], "(")) at = PastClosing(tokens, at);
            if (at >= tokens.size() || !IsKeyword(tokens[at], "AS")) break;
            ++at;
            if (at < tokens.size() && IsKeyword(tokens[at], "NOT")) ++at;
            if (at < tokens.size() && IsKeyword(tokens[at], "MATERIALIZED")) ++at;
            if (at >= tokens.size() || !IsSymbol(tokens[at], "(")) break;
            names.push_back(name);
            at = PastClosing(tokens, at);
            if (at >= tokens.size() || !IsSymbol(tokens[at], ",")) break;
            ++at;
        }
    }
    return names;
}

bool IsQueryName(const std::vector<Token>& tokens, const std::vector<size_t>& queryNames, const Token& name) {
    // Compared by unquoted text, case-insensitively, so a quoted "T" matches t.
    return std::ranges::any_of(
        queryNames, [&](size_t at) { return platform::SameText(NameText(tokens[at]), NameText(name)); });
}

void CheckNames(const std::vector<Token>& tokens, const std::vector<size_t>& queryNames) {
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (!IsName(tokens[i])) continue;
        const std::string name = platform::AnsiLowerCase(NameText(tokens[i]));
        // Reserved prefixes are refused anywhere a name stands, column or table, quoted or not.
        if (name.starts_with("pg_") || name == "information_schema" || name.starts_with("qvr_") ||
            name.starts_with("company_"))
            throw ERequestRefused("the name " + NameText(tokens[i]) + " is not allowed");
        // INSERT INTO t (a, b) and WITH t (a, b) AS: the parenthesis lists columns.
        const bool listsColumns = (i > 0 && IsKeyword(tokens[i - 1], "INTO")) ||
                                  std::ranges::find(queryNames, i) != queryNames.end();
        // A name followed by a parenthesis counts as a call unless the parenthesis lists columns.
        const bool called = !listsColumns && i + 1 < tokens.size() && IsSymbol(tokens[i + 1], "(");
        // An unquoted call passes only as a listed function or a grammar word such as IN or
        // EXISTS.
        if (called && tokens[i].kind == TokenKind::Word && !In(name, kHarmlessFunctions) &&
            !In(name, kParenthesisKeywords))
            throw ERequestRefused("the function " + NameText(tokens[i]) + " is not allowed");
        // A quoted name followed by a parenthesis is always refused, so quoting cannot slip a
        // function past the list.
        if (called && tokens[i].kind == TokenKind::QuotedName)
            throw ERequestRefused("the function " + NameText(tokens[i]) + " is not allowed");
    }
}

// The name after FROM, JOIN, INTO or UPDATE is a table the rule must allow, unless a parenthesis
// follows it (a function; after INTO the list of columns) or it is no name at all (substring(x FROM
// 2), a subquery) or names a query of the statement's WITH.
void CheckTables(const std::vector<Token>& tokens, const std::vector<size_t>& queryNames,
                 const AccessRule& rule) {
    constexpr std::string_view kTableWords[] = {"from", "join", "into", "update"};
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word || !In(tokens[i].text, kTableWords) || !IsName(tokens[i + 1]))
            continue;
        // After FROM or JOIN a name with a parenthesis is a function, already checked by
        // CheckNames; after INTO the parenthesis lists columns, so the table is still checked.
        if (!IsKeyword(tokens[i], "INTO") && i + 2 < tokens.size() && IsSymbol(tokens[i + 2], "(")) continue;
        // A name the WITH defines is a query of the statement, not a table.
        if (IsQueryName(tokens, queryNames, tokens[i + 1])) continue;
        const std::string table = NameText(tokens[i + 1]);
        // Every remaining table must be one the rule names, by case-insensitive comparison.
        if (std::ranges::none_of(
                rule.tables, [&](const std::string& allowed) { return platform::SameText(allowed, table); }))
            throw ERequestRefused("reading table " + table + " is not allowed here");
    }
}

}  // namespace

StatementKind CheckPostgresClientSql(std::string_view sql, const AccessRule& rule) {
    // The rule decides whether positional parameters are tokenized as such.
    const std::vector<Token> tokens = Meaningful(sql, rule.serverBoundValues);
    if (tokens.empty()) throw ERequestRefused("the text holds no statement");
    const std::vector<size_t> queryNames = QueryNames(tokens);
    // Names are checked before tables, so a reserved name is refused whatever the rule allows.
    CheckNames(tokens, queryNames);
    CheckTables(tokens, queryNames, rule);
    const Token& first = tokens.front();
    if (rule.access == ClientAccess::WriteRows) {
        // The first token alone gives the kind: UPDATE t SET a = 1 is an Update.
        for (const auto& [keyword, kind] :
             {std::pair{"INSERT", StatementKind::Insert}, std::pair{"UPDATE", StatementKind::Update},
              std::pair{"DELETE", StatementKind::Delete}})
            if (IsKeyword(first, keyword)) return kind;
        throw ERequestRefused("only one INSERT, UPDATE or DELETE is allowed here");
    }
    // Any command word anywhere refuses a read, so WITH x AS (DELETE FROM t) SELECT 1 is refused.
    for (const Token& token : tokens)
        if (token.kind == TokenKind::Word && In(token.text, kCommandWords))
            throw ERequestRefused("the statement would change data; only reading is allowed here");
    // A read must start as a query; a leading parenthesis allows (SELECT ...) UNION (SELECT ...).
    if (!IsKeyword(first, "SELECT") && !IsKeyword(first, "WITH") && !IsKeyword(first, "VALUES") &&
        !IsSymbol(first, "("))
        throw ERequestRefused("only reading is allowed here");
    return StatementKind::Select;
}

}  // namespace server
