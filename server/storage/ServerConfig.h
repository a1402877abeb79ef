#pragma once
// The server's own few configuration keys: the installation folder from the registry value
// "ServerPath", then section "DBE Setting" of DirivoS.ini in it.

#include "platform/core/Exceptions.h"

#include <string>

namespace server {

/// The server installation cannot be found.
using EServerConfigError = platform::NamedException<"EServerConfigError">;

struct ServerConfig {
    /// Installation folder, ending in '/'.
    std::string serverPath;
    /// "MainDBType", upper-cased; "SQLITE" when absent.
    std::string databaseType;
    /// Folder of the database files, ending in '/': "MainDBName" resolved against the installation
    /// folder when relative, the installation's "Data" folder when absent.
    std::string dataFolder;
    /// MainDBType=POSTGRESQL: libpq's connection string, "MainConnection" ("host=... dbname=...
    /// user=..."; the password from a password file, passfile=... or ~/.pgpass).
    std::string connection;
    /// MainDBType=POSTGRESQL: the most connections open at once, "MainPoolSize".
    int poolSize = 64;
};

/// Reads the configuration now; EServerConfigError when the registry has no "ServerPath".
ServerConfig LoadServerConfig();

}  // namespace server
