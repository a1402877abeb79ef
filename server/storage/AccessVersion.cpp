/*
 * Defines the one-column ACCESS_VERSION table and reads its number.
 */
#include "server/storage/AccessVersion.h"

#include "server/storage/ColumnBuilders.h"
#include "server/storage/Query.h"

namespace server {

const TableDef& AccessVersionTable() {
    static const TableDef table = Table("ACCESS_VERSION", {Integer("VERSION", true)}, {});
    return table;
}

int64_t ReadAccessVersion(Database& system) {
    const auto version = QueryValue(system, "SELECT VERSION FROM ACCESS_VERSION", {});
    // No row gives 0.
    return version ? version->AsInt64() : 0;
}

}  // namespace server
