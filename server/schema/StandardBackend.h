#pragma once
// The configured storage engine with the server's schema plans.

#include "server/storage/Backend.h"

#include <memory>
#include <string>

namespace server {

struct ServerConfig;

/// The SQLite engine keeping its files in `dataFolder`.
std::unique_ptr<Backend> OpenSqliteBackend(const std::string& dataFolder);

/// The engine the configuration names; EServerConfigError for a type this server does not have.
std::unique_ptr<Backend> OpenConfiguredBackend(const ServerConfig& config);

}  // namespace server
