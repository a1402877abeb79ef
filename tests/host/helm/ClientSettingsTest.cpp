// The job folders and the server address the shell takes from the client installation.
#include "host/helm/ClientSettings.h"

#include "tests/support/TestInstallation.h"

#include <gtest/gtest.h>

namespace {

using helm::LoadClientSettings;
using testsupport::TestInstallation;

// Two kinds of missing installation are checked: the first has no key at all, and the second has
// an empty ClientPath. Either way the install path stays empty.
TEST(ClientSettingsTest, WithoutAnInstallationNothingIsConfigured) {
    const TestInstallation noKey({}, false);
    EXPECT_EQ(LoadClientSettings().installPath, "");
    EXPECT_TRUE(LoadClientSettings().workDllPaths.empty());
    const TestInstallation noPath({{"ClientPath", ""}});
    EXPECT_EQ(LoadClientSettings().installPath, "");
}

TEST(ClientSettingsTest, WithoutAnIniFileTheDefaultsHold) {
    const TestInstallation installation;
    const helm::ClientSettings settings = LoadClientSettings();
    EXPECT_EQ(settings.installPath, installation.clientPath());
    // With no DirivoC.ini, the only job folder is C_PKG below the client path, with its trailing
    // slash.
    EXPECT_EQ(settings.workDllPaths, std::vector<std::string>{installation.clientPath() + "C_PKG/"});
    EXPECT_EQ(settings.serverAddress, "127.0.0.1");
    EXPECT_EQ(settings.serverPort, 211);
}

// Each entry gains a trailing slash and its backslashes turn into slashes: "\Pkg" still lies below
// the client path, "Other\Jobs" becomes "Other/Jobs/", and "/opt/jobs" stays absolute.
TEST(ClientSettingsTest, JobFoldersLieBelowTheInstallationUnlessAbsolute) {
    const TestInstallation installation;
    installation.writeFile("client/DirivoC.ini",
                           "[WorkDLLPath]\r\nJobs=\\Pkg\r\nMore=Other\\Jobs\r\nAbs=/opt/jobs\r\n"
                           "[Server Information]\r\nComputerName= srv1;srv2;\r\nServerPort=212\r\n"
                           "ServerCertificate=tls/server.crt\r\n");
    const helm::ClientSettings settings = LoadClientSettings();
    EXPECT_EQ(settings.workDllPaths,
              (std::vector<std::string>{installation.clientPath() + "Pkg/",
                                        installation.clientPath() + "Other/Jobs/", "/opt/jobs/"}));
    // ComputerName " srv1;srv2;" is trimmed and split at semicolons without the empty tail, and
    // its first entry becomes the address used.
    EXPECT_EQ(settings.serverAddress, "srv1");
    EXPECT_EQ(settings.serverAddresses, (std::vector<std::string>{"srv1", "srv2"}));
    EXPECT_EQ(settings.serverPort, 212);
    // A relative certificate path is resolved against the client path, as job folders are.
    EXPECT_EQ(settings.serverCertificate, installation.clientPath() + "tls/server.crt");
    EXPECT_FALSE(settings.InProcess());
}

// With ProfileType 1, the shared file holds until a copy exists under Profile/<USER>/, which is
// then read instead.
TEST(ClientSettingsTest, AUsersProfileCopyWinsWhenProfilesAreOn) {
    const TestInstallation installation({{"ProfileType", "1"}});
    installation.writeFile("client/DirivoC.ini", "[WorkDLLPath]\r\nJobs=Shared\r\n");
    EXPECT_EQ(LoadClientSettings().workDllPaths.front(), installation.clientPath() + "Shared/");
    testsupport::ScopedEnv user("USER", "tester");
    installation.writeFile("client/Profile/tester/DirivoC.ini", "[WorkDLLPath]\r\nJobs=Mine\r\n");
    EXPECT_EQ(LoadClientSettings().workDllPaths.front(), installation.clientPath() + "Mine/");
}

TEST(ClientSettingsTest, AUserNameThatIsNoFolderNameHasNoProfile) {
    const TestInstallation installation({{"ProfileType", "1"}});
    installation.writeFile("client/DirivoC.ini", "[WorkDLLPath]\r\nJobs=Shared\r\n");
    // Where "Profile/../client" would lead.
    installation.writeFile("client/client/DirivoC.ini", "[WorkDLLPath]\r\nJobs=Other\r\n");
    // This user name would climb out of Profile into client/client, but the shared folder is
    // expected instead.
    testsupport::ScopedEnv user("USER", "../client");
    EXPECT_EQ(LoadClientSettings().workDllPaths.front(), installation.clientPath() + "Shared/");
}

}  // namespace
