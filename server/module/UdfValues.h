#pragma once
// QueryUDFData: the value of a user-defined field. The value query identifier (ADMTL.TL013) says
// where the value comes from:
// - "=text": the text itself, a fixed default for new rows;
// - "TABLE.COLUMN": COLUMN of the row of the company table TABLE whose leading key columns equal the
//   source values, in key order (the first row when several match).

#include "platform/core/Variant.h"

#include <string_view>

namespace server {

class Database;

/// [[value]] when the query yields a value; Empty when no row matches. ERequestRefused for an
/// identifier of another form, an unknown table or column, or more source values than key columns.
platform::Variant QueryUdfValue(Database& company, std::string_view identifier,
                                const platform::Variant& sourceValues, std::string_view companyDb);

}  // namespace server
