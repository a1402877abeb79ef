/*
 * Opens the storage engine the configuration names and gives it the company and system schema
 * plans. SQLite needs only its data folder, while PostgreSQL also gets the table names client SQL
 * reaches and the attachment columns its writes are scoped by.
 */
#include "server/schema/StandardBackend.h"

#include "server/schema/CompanySchema.h"
#include "server/schema/SchemaPlans.h"
#include "server/storage/ServerConfig.h"
#include "server/storage/sqlite/SqliteBackend.h"

namespace server {

std::unique_ptr<Backend> OpenSqliteBackend(const std::string& dataFolder) {
    return std::make_unique<SqliteBackend>(dataFolder, CompanySchemaPlan(), SystemSchemaPlan());
}

PostgresSettings StandardPostgresSettings(const std::string& connection, int poolSize) {
    // Client SQL reaches the company tables; writes of attachments are scoped to the program's and
    // company's rows (docs/server-rules.md).
    return {connection, poolSize, ClientTableNames(), {"Parent", "CompanyID"}};
}

std::unique_ptr<Backend> OpenPostgresBackend(const std::string& connection, int poolSize) {
    return std::make_unique<PostgresBackend>(StandardPostgresSettings(connection, poolSize),
                                             CompanySchemaPlan(), SystemSchemaPlan());
}

std::unique_ptr<Backend> OpenConfiguredBackend(const ServerConfig& config) {
    // The type is matched as written, so a lowercase "sqlite" falls through to the
    // unsupported-type error.
    if (config.databaseType == "SQLITE") return OpenSqliteBackend(config.dataFolder);
    if (config.databaseType == "POSTGRESQL") {
        // An empty connection string is refused here rather than handed to the engine.
        if (config.connection.empty())
            throw EServerConfigError(
                "MainDBType POSTGRESQL needs MainConnection in section DBE Setting of DirivoS.ini");
        return OpenPostgresBackend(config.connection, config.poolSize);
    }
    // Any other type, an empty one included, ends here.
    throw EServerConfigError("MainDBType \"" + config.databaseType +
                             "\" is not supported; use SQLITE or POSTGRESQL");
}

}  // namespace server
