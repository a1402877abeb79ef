// The first packet of 40 rows of the job's provider (a data request, then AS_GetRecords with the
// field definitions), once from the remote data module in this process and once from appserverd
// over TLS on the loopback, same installation, same data. Goal: the network path adds < 1 ms.

#include "platform/automation/Dispatch.h"
#include "platform/db/ProviderProtocol.h"
#include "platform/wire/RemoteObject.h"
#include "server/module/RemoteDataModule.h"
#include "server/schema/StandardBackend.h"
#include "server/services/NetworkLogins.h"
#include "server/storage/Backend.h"
#include "server/storage/TransactionGuard.h"
#include "tests/support/DaemonProcess.h"
#include "tests/support/TestEnv.h"
#include "tools/DemoInit.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

namespace {

using platform::Variant;
namespace wire = platform::wire;

// Set as QV's password in the installation's system database and sent again as the TLS client's
// credentials, so both paths log in the same user.
constexpr const char* kPassword = "bench-password";

struct Installation {
    // Every member is initialized before this body runs, so QVR_REGISTRY already names the demo's
    // registry.ini when InitDemo writes the installation and when the daemon starts. QV's password
    // is committed before the daemon is launched, and a failing InitDemo throws with its error
    // output.
    Installation() {
        std::ostringstream out, err;
        if (tools::InitDemo({dir.file("demo"), false, {}}, out, err) != 0)
            throw std::runtime_error(err.str());
        backend = server::OpenSqliteBackend(dir.file("demo/server/Data"));
        const auto system = backend->OpenSystem();
        server::TransactionGuard transaction(*system);
        server::SetPassword(*system, "QV", kPassword);
        transaction.Commit();
        daemon = std::make_unique<testsupport::DaemonProcess>(QVR_APPSERVERD, dir.file("appserverd.log"));
    }

    testsupport::TempDir dir;
    testsupport::ScopedEnv registry{"QVR_REGISTRY", dir.file("demo/registry.ini")};
    std::shared_ptr<server::Backend> backend;
    // Declared last, so it is destroyed first: the daemon stops before the backend, the registry
    // variable and the temporary folder go.
    std::unique_ptr<testsupport::DaemonProcess> daemon;
};

Installation& Demo() {
    // Built on first use and shared by both benchmarks, so the in-process run also starts the
    // daemon and both runs read one installation.
    static Installation installation;
    return installation;
}

Variant Connected(Variant module) {
    std::vector<Variant> connect = {
        Variant::ArrayOf({"PTCI08", "QV", "ZEDuvo65", "ZEDuvo65", "True", "False"})};
    // Any nonzero answer from Connect counts as a refusal; the module is returned unchanged so the
    // call can wrap its construction.
    if (platform::OleCall(module, "Connect", connect).AsInteger() != 0)
        throw std::runtime_error("Connect refused");
    return module;
}

void FirstPacket(benchmark::State& state, const Variant& module) {
    for (auto _ : state) {
        platform::OleCall(module, wire::kDataRequest, {u"pvdMain", Variant::ArrayOf({u"", u""})});
        // Element 2 starts at 0 and is checked after the call, so GetRecords is expected to write
        // back the number of rows it sent; anything but 40 marks the run as failed.
        std::vector<Variant> args = {u"pvdMain", 40, 0, wire::kWithMetaData | wire::kReset};
        const Variant packet = platform::OleCall(module, wire::kGetRecords, args);
        if (args[2].AsInteger() != 40) state.SkipWithError("not 40 rows");
        benchmark::DoNotOptimize(packet);
    }
}

void BM_FirstPacketInProcess(benchmark::State& state) {
    FirstPacket(state, Connected(Variant(std::make_shared<server::RemoteDataModule>(Demo().backend))));
}
BENCHMARK(BM_FirstPacketInProcess)->Unit(benchmark::kMicrosecond);

void BM_FirstPacketOverTls(benchmark::State& state) {
    auto setup = std::make_shared<wire::RemoteSetup>();
    setup->servers = {{"localhost", Demo().daemon->Port()}};
    // The certificate from the demo's client folder is the one the TLS connection trusts when it
    // reaches the daemon.
    setup->connection.trustedCertificates = Demo().dir.file("demo/client/appserver.crt");
    setup->credentials = {"QV", kPassword};
    FirstPacket(state, Connected(Variant(std::make_shared<wire::RemoteObject>(setup, setup->servers.front(),
                                                                              "VERAR01I.Class1"))));
}
BENCHMARK(BM_FirstPacketOverTls)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
