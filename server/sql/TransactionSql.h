#pragma once
// "TransactionSQL": write statements of a client run together, all or nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class Database;

/// Runs `statements` on the company database in one transaction. Each must be exactly one INSERT,
/// UPDATE or DELETE of the company's tables (after removing company qualifiers); the first keyword
/// and what the engine finds while compiling must agree. Every statement is checked before the first
/// runs, so a refused one (ERequestRefused) leaves everything untouched, and a failing one
/// (EStorageError) undoes the others. Answers the rows changed in all.
int64_t RunTransactionSql(Database& company, const std::vector<std::string>& statements,
                          std::string_view companyDb);

}  // namespace server
