#pragma once
// Quoting for the SQL text the server writes itself. Values from clients are bound as parameters,
// never quoted into text; these are for names from the server's own definitions and for literals of
// its DDL.

#include <string>
#include <string_view>
#include <vector>

namespace server {

/// "name" with inner double quotes doubled.
std::string QuoteIdentifier(std::string_view name);
/// 'text' with inner single quotes doubled.
std::string QuoteLiteral(std::string_view text);
/// The names quoted and joined with ", ", as select lists and keys write them.
std::string QuotedList(const std::vector<std::string>& names);

}  // namespace server
