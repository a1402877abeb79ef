#include "server/storage/sqlite/SqliteBackend.h"

#include "platform/core/Paths.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/sqlite/SqliteDatabase_p.h"

namespace server {

SqliteBackend::SqliteBackend(std::string dataFolder, SchemaPlan companyPlan, SchemaPlan systemPlan)
    : dataFolder_(platform::IncludeTrailingPathDelimiter(dataFolder)),
      companyPlan_(std::move(companyPlan)),
      systemPlan_(std::move(systemPlan)) {
    if (!platform::ForceDirectories(dataFolder_))
        throw EStorageError("the data folder " + dataFolder_ + " cannot be created", SQLITE_CANTOPEN);
}

std::unique_ptr<Database> SqliteBackend::OpenSystem() {
    // Company database names begin with a letter, so no company file can take this name.
    return Open(dataFolder_ + "_system.db", systemPlan_);
}

std::unique_ptr<Database> SqliteBackend::OpenCompany(std::string_view databaseName) {
    if (!IsDatabaseName(databaseName))
        throw ERequestRefused("\"" + std::string(databaseName) + "\" is not a database name");
    return Open(dataFolder_ + std::string(databaseName) + ".db", companyPlan_);
}

std::unique_ptr<Database> SqliteBackend::Open(const std::string& fileName, const SchemaPlan& plan) {
    auto database = std::make_unique<SqliteDatabase>(fileName);
    Migrate(*database, plan);
    return database;
}

}  // namespace server
