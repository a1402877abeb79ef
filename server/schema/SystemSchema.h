#pragma once
// The tables of the system database: companies, users and groups with their rights per program,
// program definitions, system parameters, the message catalogue, per-user settings, form layouts and
// common phrases. docs/server-schema.md describes every column.

#include "server/storage/TableDef.h"

#include <string>
#include <vector>

namespace server {

/// Every table of the system database at the current schema version.
const std::vector<TableDef>& SystemTables();
/// The tables of the first schema version, which its migration step creates.
const std::vector<TableDef>& FirstSystemTables();
/// The users' password hashes and the companies each may reach over the network (version 2).
const std::vector<TableDef>& LoginTables();
/// The tables that say who may do what, whose every change moves ACCESS_VERSION on (version 3).
const std::vector<std::string>& AccessTableNames();

/// Languages of the message catalogue, as its LANGUAGE column stores them.
inline constexpr std::string_view kLanguageGb = "GB";
inline constexpr std::string_view kLanguageBig5 = "BIG5";
inline constexpr std::string_view kLanguageEnglish = "EN";

/// The catalogue's KIND for a text that serves every message kind.
inline constexpr std::string_view kAnyMessageKind = "*";

}  // namespace server
