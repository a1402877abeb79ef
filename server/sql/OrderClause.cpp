/*
 * Turns a client's order text into a vetted ORDER BY clause. OrderByClause removes company
 * qualifiers, drops blanks and refuses comments. OrderParser then walks the tokens with one
 * cursor, at_, accepting only column items separated by commas. Each column is looked up in the
 * table and written back under its defined, quoted name, so no client text reaches the SQL except
 * those names and ASC or DESC.
 */
#include "server/sql/OrderClause.h"

#include "platform/core/AnsiString.h"
#include "server/sql/CompanyNames.h"
#include "server/sql/SqlLexer.h"
#include "server/storage/SqlQuoting.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/TableDef.h"

namespace server {
namespace {

const char* const kOrderRule = "an order lists column names, each with ASC or DESC at most";

bool IsName(const Token& token) {
    return token.kind == TokenKind::Word || token.kind == TokenKind::QuotedName;
}

bool IsSymbol(const Token& token, std::string_view symbol) {
    return token.kind == TokenKind::Symbol && token.text == symbol;
}

class OrderParser {
  public:
    OrderParser(std::vector<Token> tokens, const TableDef& table)
        : tokens_(std::move(tokens)), table_(table) {}

    std::string Parse() {
        std::string clause;
        do {
            // The loop continues only after a comma, so a trailing comma makes Item fail for want
            // of a name.
            clause += (clause.empty() ? "" : ", ") + Item();
        } while (Accept(","));
        // Tokens left after the last item, such as a second word, are refused rather than ignored.
        if (at_ < tokens_.size()) throw ERequestRefused(kOrderRule);
        return clause;
    }

  private:
    // [table "."] column [ASC | DESC]
    std::string Item() {
        std::string name = Name();
        if (Accept(".")) {
            // The qualifier must be the provider's own table name, in any letter case.
            if (!platform::SameText(name, table_.name))
                throw ERequestRefused("the order names table " + name + "; this provider reads " +
                                      table_.name);
            name = Name();
        }
        const ColumnDef* column = FindColumn(table_, name);
        if (!column) throw ERequestRefused("table " + table_.name + " has no column " + name);
        // Without a direction ASC is written explicitly; a given one is upper-cased, so desc
        // becomes DESC.
        std::string direction = " ASC";
        if (at_ < tokens_.size() && (IsKeyword(tokens_[at_], "ASC") || IsKeyword(tokens_[at_], "DESC")))
            direction = " " + platform::AnsiUpperCase(tokens_[at_++].text);
        // The column's defined name is emitted, not the client's spelling of it.
        return QuoteIdentifier(column->name) + direction;
    }

    std::string Name() {
        if (at_ >= tokens_.size() || !IsName(tokens_[at_])) throw ERequestRefused(kOrderRule);
        return NameText(tokens_[at_++]);
    }

    bool Accept(std::string_view symbol) {
        if (at_ >= tokens_.size() || !IsSymbol(tokens_[at_], symbol)) return false;
        ++at_;
        return true;
    }

    std::vector<Token> tokens_;
    const TableDef& table_;
    // Index of the next unread token; every reader advances it, and Parse requires it to reach the
    // end.
    size_t at_ = 0;
};

// The tokens of `order` without blanks; they point into `order`.
std::vector<Token> MeaningfulTokens(std::string_view order) {
    std::vector<Token> tokens;
    for (const Token& token : Tokenize(order)) {
        if (token.kind == TokenKind::Comment) throw ERequestRefused("comments are not allowed in an order");
        if (token.kind != TokenKind::Space) tokens.push_back(token);
    }
    return tokens;
}

}  // namespace

std::string OrderByClause(std::string_view order, const TableDef& table, std::string_view companyDb) {
    const std::string bare = RemoveCompanyQualifiers(Tokenize(order), companyDb);
    // The tokens point into bare, which outlives the parser.
    std::vector<Token> tokens = MeaningfulTokens(bare);
    const std::string clause =
        tokens.empty() ? QuotedList(table.primaryKey) : OrderParser(std::move(tokens), table).Parse();
    return clause.empty() ? "" : " ORDER BY " + clause;
}

}  // namespace server
