#pragma once
// Coded messages: the text of a message kind and six-digit code in the user's language.

#include <optional>
#include <string>
#include <string_view>

namespace server {

class Database;

/// The catalogue language for a client's interface code page: 936 GB, 950 BIG5, any other English.
std::string_view MessageLanguageOf(unsigned codePage);

/// The text (UTF-8) of the message, looked up in this order: the kind in the language, any kind
/// ("*") in the language, then both again in GB, the language every message is written in first.
/// nullopt when the catalogue has none of them.
std::optional<std::string> GetMessage(Database& system, std::string_view kind, std::string_view code,
                                      std::string_view language);

}  // namespace server
