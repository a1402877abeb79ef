/*
 * Tests LoadServerConfig against a test installation whose server/DirivoS.ini is written per case.
 * It checks how the data folder is resolved against the server path, that the database type is
 * upper-cased and defaults to SQLITE, and that a missing or empty ServerPath raises
 * EServerConfigError.
 */
#include "server/storage/ServerConfig.h"

#include "tests/support/TestInstallation.h"

#include <gtest/gtest.h>

namespace server {
namespace {

using testsupport::TestInstallation;

TEST(ServerConfigTest, DataFolderIsResolvedAgainstTheInstallation) {
    const TestInstallation installation;
    const std::string server = installation.serverPath();
    // An empty value gives Data/. Backslashes become slashes, a leading backslash is dropped,
    // surrounding spaces are trimmed, an absolute path is kept, and every result ends in a slash.
    const std::pair<std::string, std::string> cases[] = {
        {"", server + "Data/"},
        {"Db", server + "Db/"},
        {"Db\\Files", server + "Db/Files/"},
        {"\\Db", server + "Db/"},
        {"/var/lib/qvr", "/var/lib/qvr/"},
        {"  Db  ", server + "Db/"},
    };
    for (const auto& [configured, expected] : cases) {
        // The file is rewritten for each case with CRLF line ends under the [DBE Setting] section.
        installation.writeFile("server/DirivoS.ini", "[DBE Setting]\r\nMainDBName=" + configured + "\r\n");
        EXPECT_EQ(LoadServerConfig().dataFolder, expected) << configured;
    }
}

TEST(ServerConfigTest, DatabaseTypeIsUpperCasedAndSqliteWhenAbsent) {
    const TestInstallation installation;
    // Before any file is written, the type defaults to SQLITE.
    EXPECT_EQ(LoadServerConfig().databaseType, "SQLITE");
    installation.writeFile("server/DirivoS.ini", "[DBE Setting]\r\nMainDBType=postgresql\r\n");
    const ServerConfig config = LoadServerConfig();
    EXPECT_EQ(config.databaseType, "POSTGRESQL");
    EXPECT_EQ(config.serverPath, installation.serverPath());
}

TEST(ServerConfigTest, WithoutServerPathThereIsNoServer) {
    // Both installations lack a usable ServerPath: the first has no key at all, the second an
    // empty value.
    const TestInstallation withoutKey({}, false);
    EXPECT_THROW(LoadServerConfig(), EServerConfigError);
    const TestInstallation emptyPath({{"ServerPath", ""}});
    EXPECT_THROW(LoadServerConfig(), EServerConfigError);
}

}  // namespace
}  // namespace server
