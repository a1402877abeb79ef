#pragma once
// QueryUDFData: the value of a user-defined field. Only the value queries an administrator stored
// are run: the identifier a client names must be the value query (ADMTL.TL013) of an enabled
// definition of the program it runs. What the identifier stands for:
// - a SELECT stored under it in ADMTQ: run read-only under the client budget, its parameters ("?")
//   taking the source values in order; the first column of the first row is the value;
// - "=text": the text itself, a fixed default for new rows;
// - "TABLE.COLUMN": COLUMN of the row of the company table TABLE whose leading key columns equal the
//   source values, in key order (the first row when several match).

#include "platform/core/Variant.h"

#include <string_view>

namespace server {

class Database;

/// [[value]] when the query yields a value; Empty when no row matches. ERequestRefused for an
/// identifier no definition of `programId` stores, an unknown table or column, a stored query that
/// is no single SELECT, or more source values than the query takes.
platform::Variant QueryUdfValue(Database& company, std::string_view programId, std::string_view identifier,
                                const platform::Variant& sourceValues, std::string_view companyDb);

}  // namespace server
