#include "server/storage/sqlite/SqliteError_p.h"

#include "server/storage/StorageErrors.h"

#include <string>

namespace server {
namespace {

// What a user is told of the failures that are no fault of the request, before the engine's words.
const char* UserReason(int primaryCode) {
    switch (primaryCode) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "数据库正忙，其他用户正在保存，请稍后再试";
        case SQLITE_FULL:
            return "数据库所在的磁盘已满，资料未能写入";
        case SQLITE_IOERR:
            return "读写数据库文件时出错，资料未能写入";
        case SQLITE_READONLY:
            return "数据库只能读取，不能写入";
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return "数据库文件已损坏";
        default:
            return nullptr;
    }
}

}  // namespace

void RaiseSqliteError(sqlite3* db, int code, std::string_view doing) {
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    const int extended = db ? sqlite3_extended_errcode(db) : code;
    std::string text = std::string(doing) + ": " + message;
    if (const char* reason = UserReason(extended & 0xFF)) text = std::string(reason) + "（" + text + "）";
    throw EStorageError(text, extended);
}

}  // namespace server
