/*
 * Checks that OpenConfiguredBackend builds a storage backend from a ServerConfig and refuses bad
 * settings with EServerConfigError. The SQLite case creates the system database and then looks for
 * its file under the configured data folder. The other cases only try to open a backend and check
 * what the error message does or does not contain.
 */
#include "server/schema/StandardBackend.h"

#include "server/storage/Database.h"
#include "server/storage/ServerConfig.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace server {
namespace {

TEST(StandardBackendTest, TheConfiguredSqliteEngineKeepsItsFilesInTheDataFolder) {
    const testsupport::TempDir dir;
    // The fields run: base folder, engine name, data folder, connection text, then 1. Only the
    // engine, the data folder and the connection text change between these tests.
    const ServerConfig config{dir.path() + "/", "SQLITE", dir.file("Data/"), "", 1};
    OpenConfiguredBackend(config)->CreateSystem();
    EXPECT_TRUE(std::filesystem::exists(dir.file("Data/_system.db")));
}

TEST(StandardBackendTest, OtherEnginesAreRefusedByName) {
    const testsupport::TempDir dir;
    try {
        OpenConfiguredBackend({dir.path() + "/", "MSSQL", dir.file("Data/"), "", 1});
        FAIL() << "an unknown engine was opened";
    } catch (const EServerConfigError& error) {
        EXPECT_NE(error.Message().find("MSSQL"), std::string::npos);
    }
}

TEST(StandardBackendTest, PostgreSqlNeedsItsConnectionWithoutAPassword) {
    const testsupport::TempDir dir;
    // An empty text, a text that carries a password, and a text with an unclosed quote must each
    // be refused. The message must not echo the password value.
    const std::string refused[] = {"", "host=/tmp dbname=qvr password=secret", "host='unclosed"};
    for (const std::string& connection : refused) {
        try {
            OpenConfiguredBackend({dir.path() + "/", "POSTGRESQL", dir.file("Data/"), connection, 1});
            ADD_FAILURE() << "opened with " << connection;
        } catch (const EServerConfigError& error) {
            EXPECT_EQ(error.Message().find("secret"), std::string::npos) << error.Message();
        }
    }
}

}  // namespace
}  // namespace server
