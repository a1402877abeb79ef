#pragma once
// The tables of the system database: companies, users and groups with their rights per program,
// program definitions, system parameters, the message catalogue, per-user settings, form layouts and
// common phrases. docs/server-schema.md describes every column.

#include "server/storage/TableDef.h"

#include <vector>

namespace server {

/// Every table of the system database at the current schema version.
const std::vector<TableDef>& SystemTables();

/// Languages of the message catalogue, as its LANGUAGE column stores them.
inline constexpr std::string_view kLanguageGb = "GB";
inline constexpr std::string_view kLanguageBig5 = "BIG5";
inline constexpr std::string_view kLanguageEnglish = "EN";

/// The catalogue's KIND for a text that serves every message kind.
inline constexpr std::string_view kAnyMessageKind = "*";

}  // namespace server
