#pragma once
// CheckValue of the validation service, for the kinds the framework asks.

#include "server/services/ServiceValues.h"

#include <string_view>

namespace server {

class Database;

/// Answers CheckValue(table, kind, parameters):
/// - "ADMMB", "06", [program, database]: the program's information, an array of MB002 to MB010
///   and MB011 (name, voucher-format key, ..., program flag at 7, English name at 9);
/// - any shared company table, "01", the key values in key order: whether a row has that key (the
///   duplicate-key check); for "F2LINK" ["1", file, id] the answer also holds [lookup table code,
///   window number]; a table of one user's rows ("DOCUS", whose scheme names are checked this way)
///   only for a key of `caller`'s own.
/// ERequestRefused for other tables, kinds and malformed parameters.
ServiceAnswer CheckValue(Database& company, std::string_view table, std::string_view kind,
                         const platform::Variant& parameters, std::string_view companyDb,
                         std::string_view caller);

}  // namespace server
