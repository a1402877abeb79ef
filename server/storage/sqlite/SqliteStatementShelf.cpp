#include "server/storage/sqlite/SqliteStatementShelf_p.h"

#include "server/storage/sqlite/SqliteError_p.h"

#include <algorithm>
#include <utility>

namespace server {

// Compiled once as persistent, since every SchemaVersion call reuses it.
SqliteStatementShelf::SqliteStatementShelf(sqlite3* db, size_t capacity) : capacity_(capacity) {
    CheckSqlite(db,
                sqlite3_prepare_v3(db, "PRAGMA schema_version", -1, SQLITE_PREPARE_PERSISTENT,
                                   &schemaVersion_, nullptr),
                "compiling the schema version");
}

SqliteStatementShelf::~SqliteStatementShelf() {
    for (const Kept& kept : kept_) sqlite3_finalize(kept.item.statement);
    sqlite3_finalize(schemaVersion_);
}

int SqliteStatementShelf::SchemaVersion() {
    // A version no statement is kept under when the header cannot be read: nothing is taken then.
    const int version =
        sqlite3_step(schemaVersion_) == SQLITE_ROW ? sqlite3_column_int(schemaVersion_, 0) : -1;
    sqlite3_reset(schemaVersion_);
    return version;
}

SqliteShelfItem SqliteStatementShelf::Take(std::string_view sql, const AccessRule* rule, int schemaVersion) {
    // Searched from the newest, so the most recently put copy of a text is taken first; a null
    // rule matches only items without a client shape.
    const auto found = std::find_if(kept_.rbegin(), kept_.rend(), [sql, rule](const Kept& kept) {
        const SqliteClientShape* client = kept.item.client.get();
        return kept.sql == sql && (rule ? client && client->rule == *rule : !client);
    });
    if (found == kept_.rend()) return {};
    SqliteShelfItem item = std::move(found->item);
    // A version of -1, from an unreadable header, is never current.
    const bool current = found->schemaVersion == schemaVersion && schemaVersion >= 0;
    // std::next(found).base() is the forward iterator to the same element.
    kept_.erase(std::next(found).base());
    if (current) return item;
    sqlite3_finalize(item.statement);
    return {};
}

void SqliteStatementShelf::Put(std::string sql, SqliteShelfItem item, int schemaVersion) {
    sqlite3_reset(item.statement);
    sqlite3_clear_bindings(item.statement);
    // The front is the least recently put: with capacity 2 holding A and B, putting C finalizes A.
    if (kept_.size() >= capacity_) {
        sqlite3_finalize(kept_.front().item.statement);
        kept_.erase(kept_.begin());
    }
    kept_.push_back({std::move(sql), std::move(item), schemaVersion});
}

}  // namespace server
