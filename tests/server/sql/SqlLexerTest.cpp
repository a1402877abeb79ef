/*
 * Tests Tokenize, which splits SQL into typed tokens that together cover every character, spaces
 * and comments included. It refuses unclosed quotes or comments, NULs, text over
 * kMaxClientSqlBytes, and parameter marks, apart from plain ? in the server's own statements.
 * NameText is checked for removing a name's quotes.
 */
#include "server/sql/SqlLexer.h"

#include "server/storage/StorageErrors.h"

#include <gtest/gtest.h>

namespace server {
namespace {

// kNames is indexed by the token kind's integer value, so its order must match the kind
// enumeration.
std::string Describe(const std::vector<Token>& tokens) {
    static const char* const kNames[] = {"space",  "comment", "word", "name",     "string",
                                         "number", "symbol",  "$$",   "parameter"};
    std::string text;
    for (const Token& token : tokens)
        text += std::string(text.empty() ? "" : " ") + kNames[static_cast<int>(token.kind)] + "[" +
                std::string(token.text) + "]";
    return text;
}

TEST(SqlLexerTest, SplitsIntoTokensThatCoverTheText) {
    // Doubled quotes stay inside one token, and brackets and backticks mark names. DB..T gives two
    // separate dot symbols. A quote inside a comment, a comment marker inside a string, and ? or :
    // inside quotes do not end or split the token.
    const std::pair<std::string, std::string> cases[] = {
        {"MR001='1'", "word[MR001] symbol[=] string['1']"},
        {"a<>b", "word[a] symbol[<>] word[b]"},
        {"'it''s' x", "string['it''s'] space[ ] word[x]"},
        {"\"a\"\"b\" [c d] `e`", "name[\"a\"\"b\"] space[ ] name[[c d]] space[ ] name[`e`]"},
        {"$$CMSMR", "$$[$$] word[CMSMR]"},
        {"DB..T", "word[DB] symbol[.] symbol[.] word[T]"},
        {"1.5e-3 .5 0x1F", "number[1.5e-3] space[ ] number[.5] space[ ] number[0x1F]"},
        {"x -- note\ny", "word[x] space[ ] comment[-- note] space[\n] word[y]"},
        {"x /* a ' b */ y", "word[x] space[ ] comment[/* a ' b */] space[ ] word[y]"},
        {"'a -- b' c", "string['a -- b'] space[ ] word[c]"},
        {"a||b", "word[a] symbol[||] word[b]"},
        {"简称='渠道'", "word[简称] symbol[=] string['渠道']"},
        {"a$b 'x?:y' \"@z\" $$T",
         "word[a$b] space[ ] string['x?:y'] space[ ] name[\"@z\"] space[ ] $$[$$] word[T]"},
        {"a : b", "word[a] space[ ] symbol[:] space[ ] word[b]"},
    };
    for (const auto& [sql, expected] : cases) EXPECT_EQ(Describe(Tokenize(sql)), expected) << sql;
}

TEST(SqlLexerTest, RefusesTextsItCannotEndCleanly) {
    // Beyond unclosed text, any parameter form is refused in client SQL, and so is one byte over
    // kMaxClientSqlBytes.
    const std::string cases[] = {
        "MR003 = 'open",
        "\"open",
        "[open",
        "`open",
        "a /* open",
        std::string("a\0b", 3),
        std::string(kMaxClientSqlBytes + 1, 'x'),
        // Parameters: the engine reads "$a(...)" as one token, parentheses and all.
        "MR002 = $a(x)) OR (1=1",
        "MR002 = ?",
        "MR002 = ?1",
        "MR002 = :code",
        "MR002 = @code",
        "MR002 = #code",
        "MR002=$code",
    };
    for (const std::string& sql : cases) EXPECT_THROW(Tokenize(sql), ERequestRefused) << sql.substr(0, 20);
}

TEST(SqlLexerTest, TheServersOwnStatementsMayBindPlainQuestionMarksOnly) {
    // With the second argument true, each plain ? becomes a parameter token. Numbered, named and $
    // forms are still refused.
    EXPECT_EQ(Describe(Tokenize("MR003 = ? AND MR001 = ?", true)),
              "word[MR003] space[ ] symbol[=] space[ ] parameter[?] space[ ] word[AND] space[ ] word[MR001] "
              "space[ ] symbol[=] space[ ] parameter[?]");
    for (const char* sql : {"MR002 = ?1", "MR002 = :code", "MR002 = @code", "MR002 = $a(x)) OR (1=1"})
        EXPECT_THROW(Tokenize(sql, true), ERequestRefused) << sql;
}

TEST(SqlLexerTest, NameTextRemovesQuotes) {
    // NameText removes the outer quotes, brackets or backticks and turns doubled inner quotes into
    // single ones.
    const std::pair<std::string, std::string> cases[] = {
        {"CMSMR", "CMSMR"}, {"\"a\"\"b\"", "a\"b"}, {"[a b]", "a b"}, {"`x``y`", "x`y"}};
    for (const auto& [sql, name] : cases) EXPECT_EQ(NameText(Tokenize(sql).front()), name) << sql;
}

}  // namespace
}  // namespace server
