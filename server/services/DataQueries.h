#pragma once
// QueryData of the validation service, for the kinds the framework asks.

#include "server/services/ServiceValues.h"

#include <string_view>

namespace server {

class Database;

/// Answers QueryData(table, kind, parameters) with the rows found, as an array of row arrays, and
/// whether there was any:
/// - "NUMFD", "01", [group]: the group's digit definitions [field, total digits, decimals];
/// - "ADMMD", "03", [table]: the table's user-defined field labels [field, Chinese label, English
///   label].
/// Both in field order. ERequestRefused for other tables, kinds and malformed parameters.
ServiceAnswer QueryData(Database& company, std::string_view table, std::string_view kind,
                        const platform::Variant& parameters, std::string_view companyDb);

}  // namespace server
