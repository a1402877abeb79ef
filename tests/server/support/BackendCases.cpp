#include "tests/server/support/BackendCases.h"

#include "platform/core/IniFile.h"
#include "server/schema/StandardBackend.h"
#include "server/storage/postgres/PostgresBackend.h"
#include "server/storage/sqlite/SqliteBackend.h"
#include "tests/support/TestEnv.h"

#include <libpq-fe.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>

namespace servertest {
namespace {

// tests/support/postgres-cluster.sh exits with this when the machine has no PostgreSQL server.
constexpr int kNoServerBinaries = 77;

std::string ClusterScript(const std::string& action) {
    return std::string("'") + QVR_POSTGRES_CLUSTER_SCRIPT + "' " + action + " '" + QVR_TEST_POSTGRES_DIR +
           "'";
}

// Whether the machine has a PostgreSQL server to test with; asked without starting anything, as
// the test programs are listed at build time.
bool ServerBinariesPresent() {
    static const bool present = [] {
        const int status = std::system(ClusterScript("check").c_str());
        return !(WIFEXITED(status) && WEXITSTATUS(status) == kNoServerBinaries);
    }();
    return present;
}

// The test cluster's connection string. The CTest fixture postgres.start starts it; a test program
// run on its own starts it here (and `tests/support/postgres-cluster.sh stop <build>/postgres` ends
// it).
const std::string& ClusterConnection() {
    static const std::string connection = [] {
        const std::string dir = QVR_TEST_POSTGRES_DIR;
        // One starter at a time among the test programs; close-on-exec, or the cluster's server
        // would inherit the descriptor and hold the lock for its life.
        const int lock = ::open((dir + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        if (lock >= 0) ::flock(lock, LOCK_EX);
        const int status = std::system(ClusterScript("start").c_str());
        if (lock >= 0) ::close(lock);
        const auto conninfo = testsupport::readFile(dir + "/conninfo");
        if (status != 0 || !conninfo) throw std::runtime_error("the PostgreSQL test cluster does not start");
        std::string text = *conninfo;
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }();
    return connection;
}

// The PostgreSQL database standing for a test's data folder (or another key): a new one for each
// folder, the same one when a test opens the folder again.
std::string DatabaseOf(const std::string& dataFolder) {
    static std::mutex mutex;
    static std::map<std::string, std::string> databases;
    const std::lock_guard lock(mutex);
    if (const auto found = databases.find(dataFolder); found != databases.end()) return found->second;
    const std::string name = "t" + std::to_string(::getpid()) + "_" + std::to_string(databases.size() + 1);
    PGconn* conn = PQconnectdb(ClusterConnection().c_str());
    PGresult* result = PQexec(conn, ("CREATE DATABASE " + name).c_str());
    const bool created = PQresultStatus(result) == PGRES_COMMAND_OK;
    const std::string message = PQerrorMessage(conn);
    PQclear(result);
    PQfinish(conn);
    if (!created) throw std::runtime_error("creating a test database: " + message);
    return databases.emplace(dataFolder, ClusterConnection() + " dbname=" + name).first->second;
}

// Every program of the server suites says so when its PostgreSQL cases cannot run.
TEST(PostgresEngine, TheTestClusterRuns) {
    if (!ServerBinariesPresent())
        GTEST_SKIP() << "no PostgreSQL server binaries (/usr/lib/postgresql/*/bin): the PostgreSQL cases "
                        "are left out; scripts/install-deps installs them";
    EXPECT_FALSE(ClusterConnection().empty());
}

}  // namespace

std::optional<std::string> PostgresTestDatabase(const std::string& key) {
    if (!ServerBinariesPresent()) return std::nullopt;
    return DatabaseOf(key);
}

bool ConfigurePostgres(const std::string& serverIni, const std::string& key, int poolSize) {
    const auto connection = PostgresTestDatabase(key);
    if (!connection) return false;
    platform::IniFile ini(serverIni);
    ini.WriteString("DBE Setting", "MainDBType", "POSTGRESQL");
    ini.WriteString("DBE Setting", "MainConnection", *connection);
    ini.WriteInteger("DBE Setting", "MainPoolSize", poolSize);
    return true;
}

std::vector<BackendCase> AllBackends() {
    std::vector<BackendCase> cases{
        {"SQLite", [](const std::string& folder, server::SchemaPlan company, server::SchemaPlan system) {
             return std::make_unique<server::SqliteBackend>(folder, std::move(company), std::move(system));
         }}};
    if (ServerBinariesPresent())
        cases.push_back(
            {"PostgreSQL",
             [](const std::string& folder, server::SchemaPlan company, server::SchemaPlan system) {
                 return std::make_unique<server::PostgresBackend>(
                     server::StandardPostgresSettings(DatabaseOf(folder), 16), std::move(company),
                     std::move(system));
             },
             false});
    return cases;
}

void PrintTo(const BackendCase& backend, std::ostream* out) {
    *out << backend.name;
}

std::string BackendName(const testing::TestParamInfo<BackendCase>& info) {
    return info.param.name;
}

}  // namespace servertest
