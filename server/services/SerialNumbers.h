#pragma once
// QueryMaxSeq of the validation service: the next serial number of a key.

#include "platform/core/Variant.h"

#include <optional>
#include <string>
#include <string_view>

namespace server {

class Database;

/// The next serial number for the last of `keyFields` (comma-separated columns of the table) among
/// the rows whose other key fields hold `values` (an array in key order; its last element is not
/// read). Serials fill the serial column's size with digits; with a date text (digits, such as
/// YYYYMMDD) they begin with it and only that date's serials count. The answer is one more than the
/// largest serial found (1 when none), zero-padded; nullopt when no serial is left. ERequestRefused
/// for unknown tables and columns, a serial column without a size, and a date text that is not
/// digits or leaves no room.
std::optional<std::string> QueryMaxSeq(Database& company, std::string_view table, std::string_view keyFields,
                                       const platform::Variant& values, std::string_view dateText,
                                       std::string_view companyDb);

}  // namespace server
