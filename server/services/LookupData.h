#pragma once
// The rows a lookup window (F2) offers: code and name of the master table the client names, for the
// tables that have a lookup.

#include "platform/core/Variant.h"

#include <string_view>

namespace server {

class Database;

inline constexpr int kLookupRowLimit = 500;

/// GetLookupData(table, window, filter): an array of row arrays [code, name] (the classifications
/// [code, name, kind]) in code order, at most kLookupRowLimit of them, whose code or name contains
/// `filter` (ignoring ASCII case; the empty filter takes every row). Lookups exist for "CMSMR"
/// (classifications; a window number 1 to 15 keeps the rows of kind 1 to 9, A to F), "CMSMF"
/// (currencies) and "ADMMB" (programs). ERequestRefused for any other table.
platform::Variant GetLookupData(Database& company, std::string_view table, std::string_view window,
                                std::string_view filter, std::string_view companyDb);

}  // namespace server
