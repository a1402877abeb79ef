#pragma once
// Engine errors of the SQLite backend as EStorageError.

#include <sqlite3.h>

#include <string_view>

namespace server {

/// Raises EStorageError with what was being done, the engine's message and its extended code; a
/// busy or locked database, a full disk, a read or write error, a read-only or damaged file are
/// named first in words a user understands.
[[noreturn]] void RaiseSqliteError(sqlite3* db, int code, std::string_view doing);

/// Raises as above unless `code` is SQLITE_OK.
inline void CheckSqlite(sqlite3* db, int code, std::string_view doing) {
    if (code != SQLITE_OK) RaiseSqliteError(db, code, doing);
}

}  // namespace server
