#include "tests/server/support/BackendCases.h"

#include "platform/core/IniFile.h"
#include "server/schema/StandardBackend.h"
#include "server/storage/postgres/PostgresBackend.h"
#include "server/storage/sqlite/SqliteBackend.h"
#include "tests/support/PostgresCluster.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <mutex>

namespace servertest {
namespace {

// Whether the machine has a PostgreSQL server to test with; asked without starting anything, as
// the test programs are listed at build time.
bool ServerBinariesPresent() {
    static const bool present = testsupport::PostgresServerPresent();
    return present;
}

// An exclusive lock of a file for the life of the object; close-on-exec, or a server started
// meanwhile would inherit the descriptor and hold the lock for its life.
class FileLock {
  public:
    explicit FileLock(const std::string& file)
        : descriptor_(::open(file.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600)) {
        if (descriptor_ >= 0) ::flock(descriptor_, LOCK_EX);
    }
    ~FileLock() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    int descriptor_;
};

// The build's test cluster. The CTest fixture postgres.start starts it; a test program run on its
// own starts it here, one program at a time (`tests/support/postgres-cluster.sh stop
// <build>/postgres` ends it then).
const std::string& ClusterConnection() {
    static const std::string connection = [] {
        const std::string folder = QVR_TEST_POSTGRES_DIR;
        const FileLock lock(folder + ".lock");
        return testsupport::StartPostgresCluster(folder);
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
    return databases.emplace(dataFolder, testsupport::CreatePostgresDatabase(ClusterConnection(), name))
        .first->second;
}

// Every program of the server suites says so when its PostgreSQL cases cannot run.
class TestClusterRuns : public testing::Test {
    void TestBody() override {
        if (!ServerBinariesPresent())
            GTEST_SKIP() << "no PostgreSQL server binaries (/usr/lib/postgresql/*/bin): the PostgreSQL cases "
                            "are left out; scripts/install-deps installs them";
        EXPECT_FALSE(ClusterConnection().empty());
    }
};

// Named after the program: CTest knows a test by its name alone, and this one is in every program
// of the server suites.
const bool kClusterTestRegistered = [] {
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").filename().string();
    testing::RegisterTest("PostgresEngine", ("TheTestClusterRunsFor_" + program).c_str(), nullptr, nullptr,
                          __FILE__, __LINE__, []() -> testing::Test* { return new TestClusterRuns; });
    return true;
}();

}  // namespace

std::optional<std::string> PostgresTestDatabase(const std::string& key) {
    if (!ServerBinariesPresent()) return std::nullopt;
    return DatabaseOf(key);
}

void PointAtPostgres(const std::string& serverIni, const std::string& connection, int poolSize) {
    platform::IniFile ini(serverIni);
    ini.WriteString("DBE Setting", "MainDBType", "POSTGRESQL");
    ini.WriteString("DBE Setting", "MainConnection", connection);
    ini.WriteInteger("DBE Setting", "MainPoolSize", poolSize);
}

bool ConfigurePostgres(const std::string& serverIni, const std::string& key, int poolSize) {
    const auto connection = PostgresTestDatabase(key);
    if (!connection) return false;
    PointAtPostgres(serverIni, *connection, poolSize);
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
