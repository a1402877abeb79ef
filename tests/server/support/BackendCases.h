#pragma once
// The storage engines the server suites run on. Suites take a BackendCase as their test parameter
// and instantiate with AllBackends(), so a new engine runs every existing case by being added here.

#include "server/storage/Backend.h"
#include "server/storage/Migration.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace servertest {

struct BackendCase {
    std::string name;
    /// An engine keeping its databases in `dataFolder`, with the given schema plans.
    std::function<std::unique_ptr<server::Backend>(
        const std::string& dataFolder, server::SchemaPlan companyPlan, server::SchemaPlan systemPlan)>
        open;
    /// Whether the engine stops a client statement whose values grow past the budget's length while
    /// it computes them (SQLite); PostgreSQL bounds only the values of the result, and the
    /// statement's time.
    bool limitsComputedValues = true;
};

std::vector<BackendCase> AllBackends();

/// A libpq connection string to a new, empty database of the build's PostgreSQL test cluster, the
/// same one again for the same `key`; nullopt where the machine has no PostgreSQL server.
std::optional<std::string> PostgresTestDatabase(const std::string& key);

/// Points the installation whose server configuration is `serverIni` (DirivoS.ini) at the
/// PostgreSQL database `connection` names, with a pool of `poolSize`.
void PointAtPostgres(const std::string& serverIni, const std::string& connection, int poolSize);

/// Points the installation whose server configuration is `serverIni` (DirivoS.ini) at the new
/// database PostgresTestDatabase(key) answers, with a pool of `poolSize`; false, changing nothing,
/// where the machine has no PostgreSQL server.
bool ConfigurePostgres(const std::string& serverIni, const std::string& key, int poolSize = 64);

/// Names the engine in test output.
void PrintTo(const BackendCase& backend, std::ostream* out);

/// The engine's name as the test name's suffix.
std::string BackendName(const testing::TestParamInfo<BackendCase>& info);

}  // namespace servertest
