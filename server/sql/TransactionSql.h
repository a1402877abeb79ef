#pragma once
// "TransactionSQL": write statements of a client run together, all or nothing.

#include "server/storage/Statement.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class Database;
struct AccessRule;

/// Sees what each statement does before any runs, and raises ERequestRefused to refuse it.
using WriteApproval = std::function<void(StatementKind)>;

/// Runs `statements` on the company database in one transaction. Each must be exactly one INSERT,
/// UPDATE or DELETE (after removing company qualifiers) that `rule` allows (ClientAccess::WriteRows
/// over its tables and within its row scope); the first keyword and what the engine finds while
/// compiling must agree, and `approve` must accept its kind. Every statement is checked before the
/// first runs, so a refused one (ERequestRefused) leaves everything untouched; one that fails
/// (EStorageError) or leaves the row scope while it runs (ERequestRefused) undoes the others.
/// Answers the rows changed in all.
int64_t RunTransactionSql(Database& company, const std::vector<std::string>& statements,
                          std::string_view companyDb, const AccessRule& rule, const WriteApproval& approve);

}  // namespace server
