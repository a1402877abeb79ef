// Fifty clients saving at once through appserverd on PostgreSQL, against as many raw libpq UPDATE
// transactions of the same rows in the same run (a private cluster of the benchmark's own, with
// the same durability settings for both). Each iteration is a round in which every client saves
// its own row kSavesPerRound times, all clients at once; items per second are saves per second,
// and the counters give the p50 and p99 latency of one save in milliseconds. Goal: appserverd's
// throughput within 2x of the raw UPDATEs.
//
// The raw side does what any save of a row must do at least, so that the two compare the same
// work: BEGIN, read the row FOR UPDATE (its columns, as the server reads them), check its FLAG,
// UPDATE the changed column, the modifier, the date and FLAG where key and FLAG still match,
// COMMIT; each statement prepared once per connection. What appserverd adds is its own: the
// login-bound session, TLS, the wire format, the rights and value checks, and the save's token
// that keeps a repeated save from being applied twice. The logins (Argon2) happen before the
// measured rounds, and appserverd runs one worker per client, as the raw side has a connection
// per client. On a busy machine run both in turns, so that they meet the same load:
// --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true.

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
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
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
        ini.WriteInteger("AppServer", "Workers", kClients);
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

// Reads the client's row as it is stored now (the raw side saves the same rows between runs).
void ReadRow(RemoteClient& remote, int client) {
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
    remote.row.clear();
    const Variant& stored = packet[wire::kPacketRows][packet[wire::kPacketRows].LowBound()];
    for (int i = stored.LowBound(); i <= stored.HighBound(); ++i) remote.row.push_back(stored[i]);
}

RemoteClient Connect() {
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
    return remote;
}

// Logged in once for every run of the benchmark: a login's password hash (Argon2) is slow on
// purpose, and no part of a save.
std::vector<RemoteClient>& RemoteClients() {
    static std::vector<RemoteClient> clients = [] {
        std::vector<RemoteClient> connected;
        for (int c = 0; c < kClients; ++c) connected.push_back(Connect());
        return connected;
    }();
    return clients;
}

void BM_FiftyClientsSaveThroughAppserverd(benchmark::State& state) {
    std::vector<RemoteClient>& clients = RemoteClients();
    for (int c = 0; c < kClients; ++c) ReadRow(clients[static_cast<size_t>(c)], c);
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

// One raw client's save, as a save must run at least (see the top of the file).
class RawSaver {
  public:
    explicit RawSaver(int client) : conn_(PQconnectdb(Demo().connection.c_str())), code_(Code(client)) {
        if (PQstatus(conn_) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(conn_));
        Run(PQexec(conn_, "SET search_path TO company_zeduvo65"));
        Run(PQprepare(conn_, "read",
                      "SELECT mr001, mr002, mr003, mr004, mr005, company, creator, usr_group, create_date, "
                      "modifier, modi_date, flag FROM cmsmr WHERE mr001 = '9' AND mr002 = $1 FOR UPDATE",
                      1, nullptr));
        Run(PQprepare(conn_, "save",
                      "UPDATE cmsmr SET mr003 = $1, modifier = 'QV', modi_date = $2, flag = $3 "
                      "WHERE mr001 = '9' AND mr002 = $4 AND flag = $5",
                      5, nullptr));
    }
    ~RawSaver() { PQfinish(conn_); }
    RawSaver(const RawSaver&) = delete;
    RawSaver& operator=(const RawSaver&) = delete;

    /// False when the row was not saved.
    bool Save() {
        Run(PQexec(conn_, "BEGIN"));
        const char* key[] = {code_.c_str()};
        PGresult* row = PQexecPrepared(conn_, "read", 1, key, nullptr, nullptr, 0);
        const bool found = PQresultStatus(row) == PGRES_TUPLES_OK && PQntuples(row) == 1;
        const std::string flag = found ? PQgetvalue(row, 0, PQnfields(row) - 1) : "";
        PQclear(row);
        bool saved = false;
        if (found) {
            const std::string text = ShortText(), next = std::to_string((std::atoi(flag.c_str()) + 1) % 1000);
            const char* values[] = {text.c_str(), "20261213", next.c_str(), code_.c_str(), flag.c_str()};
            PGresult* result = PQexecPrepared(conn_, "save", 5, values, nullptr, nullptr, 0);
            saved = PQresultStatus(result) == PGRES_COMMAND_OK && std::string(PQcmdTuples(result)) == "1";
            PQclear(result);
        }
        Run(PQexec(conn_, saved ? "COMMIT" : "ROLLBACK"));
        return saved;
    }

  private:
    void Run(PGresult* result) {
        const ExecStatusType status = PQresultStatus(result);
        PQclear(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw std::runtime_error(PQerrorMessage(conn_));
    }

    PGconn* conn_;
    std::string code_;
};

void BM_FiftyRawLibpqUpdates(benchmark::State& state) {
    std::vector<std::unique_ptr<RawSaver>> clients;
    for (int c = 0; c < kClients; ++c) clients.push_back(std::make_unique<RawSaver>(c));
    std::atomic<int> failed{0};
    Rounds(state, [&](int c) {
        if (!clients[static_cast<size_t>(c)]->Save()) ++failed;
    });
    if (failed > 0) state.SkipWithError("an UPDATE failed");
}
BENCHMARK(BM_FiftyRawLibpqUpdates)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

}  // namespace

BENCHMARK_MAIN();
