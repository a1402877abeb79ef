#include "server/storage/sqlite/SqliteError_p.h"

#include "server/storage/StorageErrors.h"

#include <string>

namespace server {

void RaiseSqliteError(sqlite3* db, int code, std::string_view doing) {
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    const int extended = db ? sqlite3_extended_errcode(db) : code;
    throw EStorageError(std::string(doing) + ": " + message, extended);
}

}  // namespace server
