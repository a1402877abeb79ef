#include "tests/server/daemon/DaemonFixture.h"

#include "platform/automation/Dispatch.h"
#include "platform/core/IniFile.h"
#include "platform/db/ProviderProtocol.h"
#include "server/demo/DemoData.h"
#include "server/schema/StandardBackend.h"
#include "server/services/NetworkLogins.h"
#include "server/storage/Backend.h"
#include "server/storage/ServerConfig.h"
#include "server/storage/TransactionGuard.h"
#include "tests/server/support/BackendCases.h"
#include "tools/DemoInit.h"

#include <sstream>

namespace daemontest {

using platform::Variant;

namespace {

// GTEST_SKIP returns, which a constructor cannot do with its value.
void Skip(const char* why) {
    GTEST_SKIP() << why;
}

}  // namespace

DaemonFixture::DaemonFixture(TestCluster cluster, const DaemonSettings& settings) {
    std::ostringstream out, err;
    EXPECT_EQ(tools::InitDemo({dir_.file("demo"), false, {}}, out, err), 0) << err.str();
    registry_ = std::make_unique<testsupport::ScopedEnv>("QVR_REGISTRY", dir_.file("demo/registry.ini"));
    if (GetParam() == kPostgres) {
        // Fifty clients' sessions share the daemon's pool; each holds a connection only while it works.
        constexpr int kPoolSize = 32;
        const std::string serverIni = dir_.file("demo/server/DirivoS.ini");
        if (!testsupport::PostgresServerPresent()) {
            // A skip recorded here keeps the test from running.
            Skip("no PostgreSQL server binaries on this machine");
            return;
        }
        if (cluster == TestCluster::Own) {
            ownCluster_ = std::make_unique<testsupport::PostgresCluster>();
            servertest::PointAtPostgres(
                serverIni, testsupport::CreatePostgresDatabase(ownCluster_->Connection(), "daemon"),
                kPoolSize);
        } else {
            servertest::ConfigurePostgres(serverIni, dir_.path(), kPoolSize);
        }
        server::SeedDemoData(*Storage());
    }
    const auto backend = Storage();
    const auto system = backend->OpenSystem();
    server::TransactionGuard transaction(*system);
    for (const char* user : {"QV", "VIEWER", "CLERK", "AGENT"}) server::SetPassword(*system, user, kPassword);
    transaction.Commit();
    platform::IniFile ini(dir_.file("demo/server/DirivoS.ini"));
    for (const auto& [key, value] : settings) ini.WriteString("AppServer", key, value);
    daemon_ = std::make_unique<testsupport::DaemonProcess>(QVR_APPSERVERD, dir_.file("appserverd.log"));
    port_ = daemon_->Port();
}

std::unique_ptr<server::Backend> DaemonFixture::Storage() const {
    return server::OpenConfiguredBackend(server::LoadServerConfig());
}

std::shared_ptr<const platform::wire::RemoteSetup> DaemonFixture::Setup(
    const std::string& user, const std::string& password,
    std::vector<platform::wire::ServerEndpoint> servers) const {
    auto setup = std::make_shared<platform::wire::RemoteSetup>();
    setup->servers = servers.empty() ? std::vector<platform::wire::ServerEndpoint>{{"localhost", port_}}
                                     : std::move(servers);
    setup->connection.trustedCertificates = dir_.file("demo/client/appserver.crt");
    // Fifty clients shaking hands at once on a busy two-core machine can take longer than a user
    // would wait; the tests judge what was saved, not how fast a connection came up.
    setup->connection.connectTimeout = std::chrono::seconds(30);
    setup->connection.callTimeout = std::chrono::seconds(60);
    setup->credentials = {user, password};
    return setup;
}

Variant DaemonFixture::Client(const std::string& user,
                              std::vector<platform::wire::ServerEndpoint> servers) const {
    const auto setup = Setup(user, kPassword, std::move(servers));
    // As a socket connection opens it: at the first configured address, the others behind it.
    const platform::wire::ServerEndpoint& first = setup->servers.front();
    const Variant module =
        platform::wire::MakeRemoteTransport(setup)(first.host, first.port, "VERAR01I.Class1");
    std::vector<Variant> connect = {
        Variant::ArrayOf({"PTCI08", user, "ZEDuvo65", "ZEDuvo65", "True", "False"})};
    if (platform::OleCall(module, "Connect", connect).AsInteger() != 0)
        throw std::runtime_error("Connect refused");
    return module;
}

Variant ReadRows(const Variant& module, const std::string& condition) {
    platform::OleCall(module, platform::wire::kDataRequest, {u"pvdMain", Variant::ArrayOf({condition, ""})});
    std::vector<Variant> args = {u"pvdMain", -1, 0, platform::wire::kWithMetaData | platform::wire::kReset};
    return platform::OleCall(module, platform::wire::kGetRecords, args);
}

}  // namespace daemontest
