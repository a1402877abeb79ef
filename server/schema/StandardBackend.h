#pragma once
// The configured storage engine with the server's schema plans.

#include "server/storage/Backend.h"
#include "server/storage/postgres/PostgresBackend.h"

#include <memory>
#include <string>

namespace server {

struct ServerConfig;

/// The SQLite engine keeping its files in `dataFolder`.
std::unique_ptr<Backend> OpenSqliteBackend(const std::string& dataFolder);

/// The server's settings of the PostgreSQL engine at libpq's connection string, with at most
/// `poolSize` connections: what client SQL may read and write, and the scope of its writes.
PostgresSettings StandardPostgresSettings(const std::string& connection, int poolSize);

/// The PostgreSQL engine at libpq's connection string, with at most `poolSize` connections.
std::unique_ptr<Backend> OpenPostgresBackend(const std::string& connection, int poolSize);

/// The engine the configuration names; EServerConfigError for a type this server does not have.
std::unique_ptr<Backend> OpenConfiguredBackend(const ServerConfig& config);

}  // namespace server
