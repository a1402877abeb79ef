#pragma once
// appserverd as a process of its own on the loopback, over a demo installation in a private folder
// whose users all have the password kPassword, and clients that reach it through the real
// transport (RemoteObject over TLS), as the shell's do. The test's parameter is the storage engine:
// "SQLite" (the demo's files) or "PostgreSQL" (a new database of the build's test cluster).

#include "platform/core/Variant.h"
#include "platform/wire/RemoteObject.h"
#include "server/storage/Backend.h"
#include "tests/support/DaemonProcess.h"
#include "tests/support/PostgresCluster.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace daemontest {

inline constexpr const char* kPassword = "test-password";

inline constexpr const char* kSqlite = "SQLite";
inline constexpr const char* kPostgres = "PostgreSQL";

/// Where the PostgreSQL engine keeps the installation: in the build's test cluster, or in a
/// cluster of the test's own that it may restart without disturbing the other tests.
enum class TestCluster { Shared, Own };

/// Keys and values of section AppServer of the installation's DirivoS.ini, set before the daemon
/// starts.
using DaemonSettings = std::vector<std::pair<std::string, std::string>>;

class DaemonFixture : public testing::TestWithParam<std::string> {
  protected:
    explicit DaemonFixture(TestCluster cluster = TestCluster::Shared, const DaemonSettings& settings = {});

    /// The installation's storage, as the daemon opens it.
    std::unique_ptr<server::Backend> Storage() const;
    /// How a client of `user` reaches the daemons: `servers` in the order its configuration lists
    /// them (ComputerName=srv1;srv2;), the fixture's daemon when none are given.
    std::shared_ptr<const platform::wire::RemoteSetup> Setup(
        const std::string& user = "QV", const std::string& password = kPassword,
        std::vector<platform::wire::ServerEndpoint> servers = {}) const;
    /// A remote data module logged in as `user` and connected for PTCI08 in the demo company, made
    /// by the transport the shell's socket connections use, at the first of `servers`.
    platform::Variant Client(const std::string& user = "QV",
                             std::vector<platform::wire::ServerEndpoint> servers = {}) const;
    /// The daemon's port (the first daemon's, or the one a test restarted on the same port).
    int port_ = 0;

    testsupport::TempDir dir_;
    std::unique_ptr<testsupport::ScopedEnv> registry_;
    /// The cluster of TestCluster::Own; stopped after the daemon.
    std::unique_ptr<testsupport::PostgresCluster> ownCluster_;
    std::unique_ptr<testsupport::DaemonProcess> daemon_;
};

/// AS_GetRecords of pvdMain after a data request [condition, ""]: every row.
platform::Variant ReadRows(const platform::Variant& module, const std::string& condition);

}  // namespace daemontest
