#pragma once
// Values from a client's delta made ready for a column: converted to the column's kind and checked
// against what the table definition allows, so a refused value gets a message that names the column
// instead of an engine error, and a value the column cannot hold is refused, never cut.

#include "platform/core/Variant.h"
#include "server/module/Refusals.h"

#include <optional>
#include <string>
#include <vector>

namespace server {

struct ColumnDef;

/// `value` as `column` stores it, written to `stored` (Empty and Null become Null); the refusal when
/// the column cannot take it: Null in a NOT NULL column, a text longer than the column's size in
/// bytes of the clients' data code page (GB), a value outside its allowed values, a number column
/// given something that is no number.
std::optional<Refusal> PrepareColumnValue(const ColumnDef& column, const platform::Variant& value,
                                          platform::Variant& stored);

/// As PrepareColumnValue for a column of the table's key: a text is stored as a normalised code
/// (platform::NormalizedCode: no blanks around it, full-width ASCII folded), and one that is blank
/// then is refused as missing.
std::optional<Refusal> PrepareKeyValue(const ColumnDef& column, const platform::Variant& value,
                                       platform::Variant& stored);

/// A refusal unless the stored text `stored` is one of `values`.
std::optional<Refusal> CheckListedValue(const ColumnDef& column, const platform::Variant& stored,
                                        const std::vector<std::string>& values);

}  // namespace server
