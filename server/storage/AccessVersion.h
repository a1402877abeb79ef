#pragma once
// One number that moves on with every change of who may do what: the tables of users, their
// logins, groups, companies and rights carry triggers that add one to it in the writer's
// transaction, whoever writes (qvtool, an administrator's SQL client). A session reads the number
// with each call and reads the user's state and rights again only when it moved, so a disabled
// user or a withdrawn right ends at once at the cost of one row read per call.

#include "server/storage/TableDef.h"

#include <cstdint>

namespace server {

class Database;

/// ACCESS_VERSION (VERSION): one row.
const TableDef& AccessVersionTable();

/// The number now; 0 in a database that does not keep it.
int64_t ReadAccessVersion(Database& system);

}  // namespace server
