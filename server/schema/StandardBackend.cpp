#include "server/schema/StandardBackend.h"

#include "server/schema/SchemaPlans.h"
#include "server/storage/ServerConfig.h"
#include "server/storage/sqlite/SqliteBackend.h"

namespace server {

std::unique_ptr<Backend> OpenSqliteBackend(const std::string& dataFolder) {
    return std::make_unique<SqliteBackend>(dataFolder, CompanySchemaPlan(), SystemSchemaPlan());
}

std::unique_ptr<Backend> OpenConfiguredBackend(const ServerConfig& config) {
    if (config.databaseType == "SQLITE") return OpenSqliteBackend(config.dataFolder);
    throw EServerConfigError("MainDBType \"" + config.databaseType + "\" is not supported; use SQLITE");
}

}  // namespace server
