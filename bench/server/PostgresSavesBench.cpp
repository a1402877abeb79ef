// Fifty clients saving at once through appserverd on PostgreSQL, against as many raw libpq UPDATE
// transactions of the same rows in the same run (a private cluster of the benchmark's own). Each
// iteration is a round in which every client saves its own row kSavesPerRound times, all clients
// at once; items per second are saves per second, and the counters give the p50 and p99 latency
// of one save in milliseconds. Goal: appserverd's throughput within 2x of the raw UPDATEs.

#include "platform/automation/Dispatch.h"
#include "platform/core/IniFile.h"
#include "platform/db/ProviderProtocol.h"
#include "platform/wire/RemoteObject.h"
#include "server/demo/DemoData.h"
#include "server/schema/StandardBackend.h"
#include "server/services/NetworkLogins.h"
#include "server/storage/Backend.h"
#include "server/storage/Query.h"
#include "server/storage/ServerConfig.h"
#include "server/storage/TransactionGuard.h"
#include "server/storage/Utf8Text.h"
#include "tests/support/DaemonProcess.h"
#include "tests/support/PostgresCluster.h"
#include "tests/support/TestEnv.h"
#include "tools/DemoInit.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

using platform::Variant;
namespace wire = platform::wire;
using Clock = std::chrono::steady_clock;

constexpr int kClients = 50;
constexpr int kSavesPerRound = 4;
constexpr const char* kPassword = "bench-password";

// A new value for MR003, which holds a few characters.
std::string ShortText() {
    static std::atomic<int> next{0};
    return "s" + std::to_string(++next % 10000);
}

// Client c's own row: MR001 '9', MR002 "P" and two digits.
std::string Code(int client) {
    return "P" + std::string(client < 10 ? "0" : "") + std::to_string(client);
}

struct Installation {
    Installation() {
        std::ostringstream out, err;
        if (tools::InitDemo({dir.file("demo"), false, {}}, out, err) != 0)
            throw std::runtime_error(err.str());
        connection = testsupport::CreatePostgresDatabase(cluster.Connection(), "bench");
        platform::IniFile ini(dir.file("demo/server/DirivoS.ini"));
        ini.WriteString("DBE Setting", "MainDBType", "POSTGRESQL");
        ini.WriteString("DBE Setting", "MainConnection", connection);
        ini.WriteInteger("DBE Setting", "MainPoolSize", kClients + 8);
        const auto backend = server::OpenConfiguredBackend(server::LoadServerConfig());
        server::SeedDemoData(*backend);
        const auto system = backend->OpenSystem();
        server::TransactionGuard systemWrite(*system);
        server::SetPassword(*system, "QV", kPassword);
        systemWrite.Commit();
        const auto company = backend->OpenCompany(server::kDemoDatabase);
        server::TransactionGuard companyWrite(*company);
        for (int c = 0; c < kClients; ++c)
            server::ExecuteWrite(
                *company, "INSERT INTO CMSMR (MR001, MR002, MR003, FLAG) VALUES ('9', ?, 'x', 0)", {Code(c)});
        companyWrite.Commit();
        daemon = std::make_unique<testsupport::DaemonProcess>(QVR_APPSERVERD, dir.file("appserverd.log"));
    }

    testsupport::TempDir dir;
    testsupport::ScopedEnv registry{"QVR_REGISTRY", dir.file("demo/registry.ini")};
    testsupport::PostgresCluster cluster;
    std::string connection;
    std::unique_ptr<testsupport::DaemonProcess> daemon;
};

Installation& Demo() {
    static Installation installation;
    return installation;
}

// Runs every client's saves of a round at once and keeps each save's latency.
void Rounds(benchmark::State& state, const std::function<void(int client)>& save) {
    std::vector<double> latencies;
    std::mutex mutex;
    for (auto _ : state) {
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c)
            clients.emplace_back([&, c] {
                std::vector<double> own;
                for (int n = 0; n < kSavesPerRound; ++n) {
                    const auto start = Clock::now();
                    save(c);
                    own.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                }
                const std::lock_guard lock(mutex);
                latencies.insert(latencies.end(), own.begin(), own.end());
            });
        for (std::thread& client : clients) client.join();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kClients * kSavesPerRound);
    std::sort(latencies.begin(), latencies.end());
    if (latencies.empty()) return;
    state.counters["p50_ms"] = latencies[latencies.size() / 2];
    state.counters["p99_ms"] = latencies[latencies.size() * 99 / 100];
}

// A client of appserverd with its row as it last read or saved it.
struct RemoteClient {
    Variant module;
    Variant names;
    std::vector<Variant> row;
    size_t text = 0, flag = 0;
};

RemoteClient Connect(int client) {
    auto setup = std::make_shared<wire::RemoteSetup>();
    setup->servers = {{"localhost", Demo().daemon->Port()}};
    setup->connection.trustedCertificates = Demo().dir.file("demo/client/appserver.crt");
    setup->connection.callTimeout = std::chrono::seconds(60);
    setup->credentials = {"QV", kPassword};
    RemoteClient remote{
        Variant(std::make_shared<wire::RemoteObject>(setup, setup->servers.front(), "VERAR01I.Class1")),
        {},
        {}};
    std::vector<Variant> connect = {
        Variant::ArrayOf({"PTCI08", "QV", "ZEDuvo65", "ZEDuvo65", "True", "False"})};
    if (platform::OleCall(remote.module, "Connect", connect).AsInteger() != 0)
        throw std::runtime_error("Connect refused");
    platform::OleCall(
        remote.module, wire::kDataRequest,
        {u"pvdMain",
         Variant::ArrayOf({server::WideTextOf("MR001 = '9' AND MR002 = '" + Code(client) + "'"), u""})});
    std::vector<Variant> args = {u"pvdMain", -1, 0, wire::kWithMetaData | wire::kReset};
    const Variant packet = platform::OleCall(remote.module, wire::kGetRecords, args);
    const Variant& definitions = packet[wire::kPacketMetaData];
    std::vector<Variant> names;
    for (int i = definitions.LowBound(); i <= definitions.HighBound(); ++i) {
        const std::string name = server::Utf8Of(definitions[i][wire::kDefName]);
        if (name == "MR003") remote.text = names.size();
        if (name == "FLAG") remote.flag = names.size();
        names.push_back(definitions[i][wire::kDefName]);
    }
    remote.names = Variant::ArrayOf(std::move(names));
    const Variant& stored = packet[wire::kPacketRows][packet[wire::kPacketRows].LowBound()];
    for (int i = stored.LowBound(); i <= stored.HighBound(); ++i) remote.row.push_back(stored[i]);
    return remote;
}

void BM_FiftyClientsSaveThroughAppserverd(benchmark::State& state) {
    std::vector<RemoteClient> clients;
    for (int c = 0; c < kClients; ++c) clients.push_back(Connect(c));
    std::atomic<int> refused{0};
    Rounds(state, [&](int c) {
        RemoteClient& client = clients[static_cast<size_t>(c)];
        std::vector<Variant> changed(client.row.size());
        changed[client.text] = server::WideTextOf(ShortText());
        const Variant delta = Variant::ArrayOf(
            {client.names, Variant::ArrayOf({Variant::ArrayOf(
                               {0, Variant::ArrayOf(client.row), Variant::ArrayOf(changed), Variant()})})});
        std::vector<Variant> args = {u"pvdMain", delta, 0, 0};
        const Variant result = platform::OleCall(client.module, wire::kApplyUpdates, args);
        if (!result[wire::kResultCommitted].AsBoolean()) {
            ++refused;
            return;
        }
        client.row[client.text] = changed[client.text];
        client.row[client.flag] = std::fmod(client.row[client.flag].AsFloat() + 1, 1000.0);
    });
    if (refused > 0) state.SkipWithError("a save was refused");
}
BENCHMARK(BM_FiftyClientsSaveThroughAppserverd)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

void BM_FiftyRawLibpqUpdates(benchmark::State& state) {
    struct RawClient {
        PGconn* conn;
        int flag = 0;
    };
    std::vector<RawClient> clients;
    for (int c = 0; c < kClients; ++c) {
        PGconn* conn = PQconnectdb(Demo().connection.c_str());
        PQclear(PQexec(conn, "SET search_path TO company_zeduvo65"));
        PQclear(
            PQprepare(conn, "save",
                      "UPDATE cmsmr SET mr003 = $1, flag = $2 WHERE mr001 = '9' AND mr002 = $3 AND flag = $4",
                      4, nullptr));
        PGresult* flag =
            PQexecParams(conn, "SELECT flag FROM cmsmr WHERE mr001 = '9' AND mr002 = $1", 1, nullptr,
                         std::array<const char*, 1>{Code(c).c_str()}.data(), nullptr, nullptr, 0);
        clients.push_back({conn, std::atoi(PQgetvalue(flag, 0, 0))});
        PQclear(flag);
    }
    std::atomic<int> failed{0};
    Rounds(state, [&](int c) {
        RawClient& client = clients[static_cast<size_t>(c)];
        const std::string text = ShortText(),
                          next = std::to_string((client.flag + 1) % 1000), code = Code(c),
                          flag = std::to_string(client.flag);
        const char* values[] = {text.c_str(), next.c_str(), code.c_str(), flag.c_str()};
        PGresult* result = PQexecPrepared(client.conn, "save", 4, values, nullptr, nullptr, 0);
        if (PQresultStatus(result) != PGRES_COMMAND_OK || std::string(PQcmdTuples(result)) != "1") ++failed;
        PQclear(result);
        client.flag = (client.flag + 1) % 1000;
    });
    for (RawClient& client : clients) PQfinish(client.conn);
    if (failed > 0) state.SkipWithError("an UPDATE failed");
}
BENCHMARK(BM_FiftyRawLibpqUpdates)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

}  // namespace

BENCHMARK_MAIN();
