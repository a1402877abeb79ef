#pragma once
// What client SQL may say on PostgreSQL, checked on its tokens before the engine sees it. The
// engine then holds the rest: the statement runs as the company's client role, which may read the
// company's client tables and write ATTACH only (under a row-level policy), in a read-only
// transaction when it only reads, and under statement_timeout.
//
// The checks: only harmless functions (no set_config, no pg_* or lo_* functions, no dblink; a
// function list as the SQLite engine keeps one), no names of the catalogs or of other schemas, the
// tables after FROM, JOIN, INTO and UPDATE among those the rule allows, no command words in a read,
// and a write that is one INSERT, UPDATE or DELETE.

#include "server/storage/Database.h"

#include <string_view>

namespace server {

/// The kind of statement the text is; ERequestRefused, naming why, when the rule does not allow it.
StatementKind CheckPostgresClientSql(std::string_view sql, const AccessRule& rule);

}  // namespace server
