#pragma once
// Per-user settings documents (GetUserDefine / SetUserDefine): XML documents kept per company,
// user, program and setting name. Settings the options dialog saves for every program carry
// kEveryProgram as their program; reading asks for the real program first.

#include <optional>
#include <string>
#include <string_view>

namespace server {

class Database;

inline constexpr std::string_view kEveryProgram = "********************";

/// The setting's document (UTF-8): stored for the program, else for every program. A setting
/// saved item by item reads as <Setting><Item>value</Item>...</Setting>. nullopt when neither has it.
std::optional<std::string> GetUserDefine(Database& system, std::string_view companyId,
                                         std::string_view userId, std::string_view programId,
                                         std::string_view setting);

/// Stores one value. `path` is "Setting/Item" for one item, or "." for a whole document, whose root
/// element names the setting and which replaces what the setting held. Answers the error text,
/// empty on success.
std::string SetUserDefine(Database& system, std::string_view companyId, std::string_view userId,
                          std::string_view program, std::string_view path, std::string_view value);

}  // namespace server
