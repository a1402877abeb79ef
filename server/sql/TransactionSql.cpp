/*
 * Compiles each client write under the access rule after removing company qualifiers, checks that
 * the engine found a write whose leading keyword agrees, and only then runs them all inside one
 * TransactionGuard. Every statement is compiled and approved before the guard opens, so a refusal
 * changes nothing. An exception while stepping leaves the guard without its Commit. Refusals are
 * raised again with the statement's 1-based number in front.
 */
#include "server/sql/TransactionSql.h"

#include "server/sql/CompanyNames.h"
#include "server/sql/SqlLexer.h"
#include "server/storage/Database.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/TransactionGuard.h"

#include <algorithm>
#include <memory>

namespace server {
namespace {

bool IsWrite(StatementKind kind) {
    return kind == StatementKind::Insert || kind == StatementKind::Update || kind == StatementKind::Delete;
}

// What the statement's first keyword announces; WITH leaves it to the engine.
bool KeywordAgrees(const std::vector<Token>& tokens, StatementKind kind) {
    // Blank tokens are skipped; a text of only blanks has no first keyword and agrees with no
    // kind.
    const auto first = std::ranges::find_if(tokens, [](const Token& token) { return !IsBlank(token); });
    if (first == tokens.end()) return false;
    if (IsKeyword(*first, "WITH")) return true;
    return (IsKeyword(*first, "INSERT") && kind == StatementKind::Insert) ||
           (IsKeyword(*first, "UPDATE") && kind == StatementKind::Update) ||
           (IsKeyword(*first, "DELETE") && kind == StatementKind::Delete);
}

std::unique_ptr<Statement> CompileWrite(Database& company, const std::string& text,
                                        std::string_view companyDb, const AccessRule& rule,
                                        const WriteApproval& approve) {
    // The check below tokenizes this same bare text again, so the keyword it looks at is the one
    // the engine compiled.
    const std::string bare = RemoveCompanyQualifiers(Tokenize(text), companyDb);
    ClientStatement compiled = company.PrepareClient(bare, rule);
    if (!IsWrite(compiled.kind) || !KeywordAgrees(Tokenize(bare), compiled.kind))
        throw ERequestRefused("only INSERT, UPDATE and DELETE are allowed");
    // An empty approval accepts every kind.
    if (approve) approve(compiled.kind);
    return std::move(compiled.statement);
}

}  // namespace

int64_t RunTransactionSql(Database& company, const std::vector<std::string>& statements,
                          std::string_view companyDb, const AccessRule& rule, const WriteApproval& approve) {
    if (rule.access != ClientAccess::WriteRows) throw ERequestRefused("TransactionSQL only writes rows");
    std::vector<std::unique_ptr<Statement>> compiled;
    compiled.reserve(statements.size());
    for (size_t i = 0; i < statements.size(); ++i) {
        try {
            compiled.push_back(CompileWrite(company, statements[i], companyDb, rule, approve));
        } catch (const ERequestRefused& refused) {
            // i + 1 counts from one; a refusal in the second statement reads "statement 2: ...".
            throw ERequestRefused("statement " + std::to_string(i + 1) + ": " + refused.Message());
        }
    }

    // Opened only after every statement compiled and was approved.
    TransactionGuard transaction(company);
    int64_t changed = 0;
    for (size_t i = 0; i < compiled.size(); ++i) {
        try {
            while (compiled[i]->Step()) {
            }
        } catch (const ERequestRefused& refused) {
            throw ERequestRefused("statement " + std::to_string(i + 1) + ": " + refused.Message());
        }
        // ChangedRows covers only the last completed write, so it is added right after each
        // statement, before the next one replaces it.
        changed += company.ChangedRows();
    }
    // Reached only when no statement raised.
    transaction.Commit();
    return changed;
}

}  // namespace server
