/*
 * Drops the qualifiers that name the company's own database from tokenized client SQL and rebuilds
 * the text from the tokens that remain, so later steps see bare table names. ResolveTableName runs
 * the same pass on a single name and accepts the result only if it tokenizes to exactly one name.
 */
#include "server/sql/CompanyNames.h"

#include "platform/core/AnsiString.h"
#include "server/storage/StorageErrors.h"

namespace server {
namespace {

bool IsName(const std::vector<Token>& tokens, size_t at) {
    return at < tokens.size() &&
           (tokens[at].kind == TokenKind::Word || tokens[at].kind == TokenKind::QuotedName);
}

bool IsDot(const std::vector<Token>& tokens, size_t at) {
    return at < tokens.size() && tokens[at].kind == TokenKind::Symbol && tokens[at].text == ".";
}

}  // namespace

std::string RemoveCompanyQualifiers(const std::vector<Token>& tokens, std::string_view companyDb) {
    std::string text;
    for (size_t at = 0; at < tokens.size(); ++at) {
        const Token& token = tokens[at];
        // The $$ token itself is dropped; the name after it is copied on the next turn of the
        // loop.
        if (token.kind == TokenKind::CompanyPrefix) {
            if (!IsName(tokens, at + 1)) throw ERequestRefused("\"$$\" must stand right before a table name");
            continue;
        }
        // A name after a dot is a table or column part, never a database.
        if (IsName(tokens, at) && !(at > 0 && IsDot(tokens, at - 1))) {
            const bool ownDatabase = platform::SameText(NameText(token), companyDb);
            // For DB..T, at += 2 skips the two dots, continue drops DB, and T is copied on the
            // next turn; any other database before .. is refused.
            if (IsDot(tokens, at + 1) && IsDot(tokens, at + 2) && IsName(tokens, at + 3)) {
                if (!ownDatabase)
                    throw ERequestRefused("\"" + std::string(token.text) +
                                          "\" is not the company's database");
                at += 2;
                continue;
            }
            // X.T with X not the company's database is kept, since it can be a table and column
            // such as T.COL; only the company's own name is dropped.
            if (ownDatabase && IsDot(tokens, at + 1) && IsName(tokens, at + 2)) {
                at += 1;
                continue;
            }
        }
        text += token.text;
    }
    return text;
}

std::string ResolveTableName(std::string_view name, std::string_view companyDb) {
    // The text is tokenized twice, once as given and once after removal, and the result must be a
    // single Word or QuotedName. OTHER.T keeps three tokens and is refused.
    const std::string bare = RemoveCompanyQualifiers(Tokenize(platform::TrimmedView(name)), companyDb);
    const std::vector<Token> tokens = Tokenize(bare);
    if (tokens.size() != 1 || !IsName(tokens, 0))
        throw ERequestRefused("\"" + std::string(name) + "\" is not a table name");
    return NameText(tokens.front());
}

}  // namespace server
