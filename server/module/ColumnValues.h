#pragma once
// Values from a client's delta made ready for a column: converted to the column's kind and checked
// against what the table definition allows, so a refused value gets a message that names the column
// instead of an engine error.

#include "platform/core/Variant.h"
#include "server/module/Refusals.h"

#include <optional>

namespace server {

struct ColumnDef;

/// `value` as `column` stores it, written to `stored` (Empty and Null become Null); the refusal when
/// the column cannot take it: Null in a NOT NULL column, a text longer than the column's size in
/// characters, a value outside its allowed values, a number column given something that is no
/// number.
std::optional<Refusal> PrepareColumnValue(const ColumnDef& column, const platform::Variant& value,
                                          platform::Variant& stored);

}  // namespace server
