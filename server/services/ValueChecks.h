#pragma once
// CheckValue of the validation service, for the kinds the framework asks.

#include "server/services/ServiceValues.h"

#include <string_view>

namespace server {

class Database;

/// Answers CheckValue(table, kind, parameters):
/// - "ADMMB", "06", [program, database]: the program's information, an array of MB002 to MB010
///   and MB011 (name, voucher-format key, ..., program flag at 7, English name at 9);
/// - any company table, "01", the key values in key order: whether a row has that key (the
///   duplicate-key check; "DOCUS" checks scheme names this way); for "F2LINK" ["1", file, id] the
///   answer also holds [lookup table code, window number].
/// ERequestRefused for other tables, kinds and malformed parameters.
ServiceAnswer CheckValue(Database& company, std::string_view table, std::string_view kind,
                         const platform::Variant& parameters, std::string_view companyDb);

}  // namespace server
