#pragma once
// "SELECT TOP n": clients of the other dialect limit rows this way, and the framework sends it to
// every server (the currency lookup does). The storage reads LIMIT instead.

#include "server/sql/SqlLexer.h"

#include <string>
#include <vector>

namespace server {

/// "SELECT [DISTINCT | ALL] TOP n rest" written as "SELECT [DISTINCT | ALL] rest LIMIT n", the limit
/// right after the last token of `rest` (before a final semicolon and trailing comments); any other
/// text as it stands.
std::string TranslateTopClause(const std::vector<Token>& tokens);

}  // namespace server
