#pragma once
// Versioned schemas. A database records which kind of schema it holds (company or system) and its
// version in the table SCHEMA_VERSION; opening it runs the steps it has not seen yet, in order, in
// one transaction. A database written by a newer server, or holding the other kind, is refused.

#include <functional>
#include <string>
#include <vector>

namespace server {

class Database;

struct MigrationStep {
    int version;
    std::function<void(Database&)> apply;
};

struct SchemaPlan {
    /// "company" or "system": what the database holds.
    std::string kind;
    /// In ascending version order; the last one is the current version.
    std::vector<MigrationStep> steps;
};

/// Whether the database records a schema of this server (of any kind or version); false for a new,
/// empty database.
bool HoldsSchema(Database& database);

/// Brings `database` to the plan's current version and answers it. Raises EStorageError when the
/// database is newer than the plan or holds another kind of schema; a failing step leaves the
/// database as it was.
int Migrate(Database& database, const SchemaPlan& plan);

}  // namespace server
