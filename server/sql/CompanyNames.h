#pragma once
// Company qualifiers in client SQL. Clients qualify tables with the company's database: "$$" in
// front of a name, or "DB..T" / "DB.T" with the database's name. Every company database is a
// database of its own here, so a qualifier naming the company's database simply goes, and one naming
// any other database is refused.

#include "server/sql/SqlLexer.h"

#include <string>
#include <string_view>
#include <vector>

namespace server {

/// The text of `tokens` with the company's qualifiers removed: "$$T", "DB..T" and "DB.T" (DB the
/// company's database, in any letter case) become T. Raises ERequestRefused for "$$" that does not
/// stand right before a name and for "X..T" with X another database.
std::string RemoveCompanyQualifiers(const std::vector<Token>& tokens, std::string_view companyDb);

/// A table name as a client passes it ("CMSMR", "$$CMSMR", "DB..CMSMR") as the bare name; raises
/// ERequestRefused for anything else.
std::string ResolveTableName(std::string_view name, std::string_view companyDb);

}  // namespace server
