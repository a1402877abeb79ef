#pragma once
// GetBaseLimitedRecs: which rows of a program's table the user's base-data rights cover. A user
// whose base-data rights are not limited (QVRMA.MA004 not "Y") may see every row; a limited user the
// rows created by the user or by a group of the user's group list.

#include "platform/core/Variant.h"

#include <string_view>

namespace server {

class Session;

/// The rows of the table that server data `prefix`TABLE names (prefix such as "H11", "_" added when
/// missing) meeting `condition` (through the client-SQL guard): [number of permitted rows, array of
/// their key texts]. A key text is the values of the `prefix`KEY columns, each padded with blanks to
/// the column's size in GB bytes, joined by "-". ERequestRefused for a prefix whose table or key
/// the program does not define.
platform::Variant GetBaseLimitedRecs(Session& session, std::string_view prefix, std::string_view condition);

}  // namespace server
