// appserverd under load and under faults, with clients through the real transport: many clients
// saving the same rows, the daemon killed while saving, two daemons with the first killed, clients
// that vanish mid-request, and bytes no client should send. Load runs by count of saves or until
// the awaited events happened, never for a window of time, and every wait has a bound far beyond
// what a busy machine takes, so a fault ends a test instead of hanging it.
#include "platform/automation/Dispatch.h"
#include "platform/db/ProviderProtocol.h"
#include "platform/wire/Frame.h"
#include "platform/wire/Messages.h"
#include "platform/wire/VariantCodec.h"
#include "server/module/Refusals.h"
#include "server/schema/StandardBackend.h"
#include "server/storage/Backend.h"
#include "server/storage/Query.h"
#include "server/storage/TransactionGuard.h"
#include "server/storage/Utf8Text.h"
#include "tests/server/daemon/DaemonFixture.h"
#include "tests/server/daemon/RawClient.h"

#include <asio/ip/tcp.hpp>
#include <asio/write.hpp>

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <iomanip>
#include <iostream>
#include <latch>
#include <map>
#include <mutex>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

namespace daemontest {
namespace {

using platform::OleCall;
using platform::Variant;
namespace wire = platform::wire;

constexpr int kClients = 50;
// Saves each of them makes: on five rows, enough for them to meet each other often.
constexpr int kSavesPerClient = 20;

// The codes of save n of client c: a letter for the client, three digits for the save, then the row.
std::string SaveCode(int client, int save) {
    char code[8];
    std::snprintf(code, sizeof code, "%c%03d", 'A' + client, save % 1000);
    return code;
}

std::string Text(const Variant& value) {
    return value.IsEmptyOrNull() ? "" : server::Utf8Of(value);
}

/// The rows of a packet, and the position of each column.
struct Rows {
    std::vector<std::string> names;
    std::vector<Variant> rows;
    size_t Column(const std::string& name) const {
        return static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
    }
};

Rows RowsOf(const Variant& packet) {
    Rows rows;
    const Variant& definitions = packet[wire::kPacketMetaData];
    for (int i = definitions.LowBound(); i <= definitions.HighBound(); ++i)
        rows.names.push_back(Text(definitions[i][wire::kDefName]));
    const Variant& list = packet[wire::kPacketRows];
    for (int i = list.LowBound(); i <= list.HighBound(); ++i) rows.rows.push_back(list[i]);
    return rows;
}

Variant Names(const Rows& rows) {
    std::vector<Variant> names;
    for (const std::string& name : rows.names) names.push_back(server::WideTextOf(name));
    return Variant::ArrayOf(std::move(names));
}

Variant Apply(const Variant& module, const Variant& delta, int& errors) {
    std::vector<Variant> args = {u"pvdMain", delta, 0, 0};
    Variant result = OleCall(module, wire::kApplyUpdates, args);
    errors = args[3].AsInteger();
    return result;
}

/// A CMSMR row: MR001, MR002.
using RowKey = std::pair<std::string, std::string>;

/// Reads the row and saves a new MR003 for it, as the job's form does: the save's answer.
Variant SaveRow(const Variant& module, const RowKey& row, const std::string& text) {
    const Rows read =
        RowsOf(ReadRows(module, "MR001 = '" + row.first + "' AND MR002 = '" + row.second + "'"));
    if (read.rows.size() != 1) throw std::runtime_error("the row " + row.second + " is not there");
    std::vector<Variant> changed(read.names.size());
    changed[read.Column("MR003")] = server::WideTextOf(text);
    const Variant delta = Variant::ArrayOf(
        {Names(read),
         Variant::ArrayOf({Variant::ArrayOf({0, read.rows[0], Variant::ArrayOf(changed), Variant()})})});
    int errors = 0;
    return Apply(module, delta, errors);
}

/// The answers of saves to shared rows, from many client threads: the saves each row kept, the
/// ones refused as changed by another user, and anything else that went wrong.
class SaveTally {
  public:
    void Count(const RowKey& row, const Variant& result) {
        const std::lock_guard lock(mutex_);
        if (result[wire::kResultCommitted].AsBoolean()) {
            ++accepted_[row];
            return;
        }
        const Variant& error = result[wire::kResultErrors][0];
        if (error[wire::kErrorCode].AsInteger() != server::kRecordChanged ||
            Text(error[wire::kErrorMessage]) != "资料已被其他用户修改，请重新查询后再保存")
            failures_.push_back("an unexpected refusal: " + Text(error[wire::kErrorMessage]));
        ++refused_;
    }
    void Fail(const std::string& what) {
        const std::lock_guard lock(mutex_);
        failures_.push_back(what);
    }

    /// After the clients ended.
    int Accepted(const RowKey& row) const { return accepted_.contains(row) ? accepted_.at(row) : 0; }
    int Refused() const { return refused_; }
    const std::vector<std::string>& Failures() const { return failures_; }

  private:
    std::mutex mutex_;
    std::map<RowKey, int> accepted_;
    int refused_ = 0;
    std::vector<std::string> failures_;
};

// Waits, looking every 20 ms, until `done` holds or `limit` passed: whether it holds. The limit is
// far beyond what a busy machine takes; it only keeps a fault from hanging the test.
bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(180)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

/// Client threads that say when they ended, so that the test waits for them with a bound.
class ClientThreads {
  public:
    ~ClientThreads() {
        for (std::thread& thread : threads_)
            if (thread.joinable()) thread.join();
    }

    /// `body` reports its own failures; it must not throw.
    void Start(std::function<void()> body) {
        threads_.emplace_back([this, body = std::move(body)] {
            body();
            ++ended_;
        });
    }
    /// Joins them all: false when one had not ended after `limit` (a request that hangs), and
    /// `release` was called to end it.
    bool JoinWithin(std::chrono::seconds limit, const std::function<void()>& release) {
        const bool ended = WaitUntil([&] { return ended_ == threads_.size(); }, limit);
        if (!ended) release();
        for (std::thread& thread : threads_) thread.join();
        return ended;
    }

  private:
    std::vector<std::thread> threads_;
    std::atomic<size_t> ended_{0};
};

class ReliabilityTest : public DaemonFixture {
  protected:
    explicit ReliabilityTest(TestCluster cluster = TestCluster::Shared) : DaemonFixture(cluster) {}

    /// FLAG of a CMSMR row straight from the database file.
    double StoredFlag(const std::string& kind, const std::string& code) {
        const auto company = Storage()->OpenCompany("ZEDuvo65");
        return server::QueryValue(*company, "SELECT FLAG FROM CMSMR WHERE MR001 = ? AND MR002 = ?",
                                  {server::WideTextOf(kind), server::WideTextOf(code)})
            ->AsFloat();
    }
    int64_t CountRows(const std::string& condition) {
        const auto company = Storage()->OpenCompany("ZEDuvo65");
        return server::QueryValue(*company, "SELECT COUNT(*) FROM CMSMR WHERE " + condition)->AsInt64();
    }

    /// The first `count` rows of the demo company, which the clients of a test share, with the FLAG
    /// each holds before.
    std::map<RowKey, double> SharedRows(size_t count) {
        const Rows all = RowsOf(ReadRows(Client(), ""));
        EXPECT_GE(all.rows.size(), count);
        const size_t kind = all.Column("MR001"), code = all.Column("MR002"), flag = all.Column("FLAG");
        std::map<RowKey, double> shared;
        for (size_t i = 0; i < count && i < all.rows.size(); ++i)
            shared[{Text(all.rows[i][static_cast<int>(kind)]), Text(all.rows[i][static_cast<int>(code)])}] =
                all.rows[i][static_cast<int>(flag)].AsFloat();
        return shared;
    }

    /// Every save the tally says was kept counts on its row's FLAG, and no other: the total kept.
    int ExpectFlagsCountTheKeptSaves(const std::map<RowKey, double>& shared, const SaveTally& tally) {
        for (const std::string& failure : tally.Failures()) ADD_FAILURE() << failure;
        int total = 0;
        for (const auto& [row, initial] : shared) {
            total += tally.Accepted(row);
            EXPECT_EQ(StoredFlag(row.first, row.second), std::fmod(initial + tally.Accepted(row), 1000.0))
                << row.first << "/" << row.second << ": " << tally.Accepted(row) << " saves accepted";
        }
        return total;
    }
};

std::vector<RowKey> Keys(const std::map<RowKey, double>& rows) {
    std::vector<RowKey> keys;
    for (const auto& [key, flag] : rows) keys.push_back(key);
    return keys;
}

// Fifty clients change five shared rows, twenty saves each, starting together once all of them
// logged in: every save either goes through and counts on FLAG, or is refused as changed by another
// user; none is lost and none waits forever.
TEST_P(ReliabilityTest, FiftyClientsSavingSharedRowsLoseNoUpdate) {
    const std::map<RowKey, double> shared = SharedRows(5);
    const std::vector<RowKey> rows = Keys(shared);
    SaveTally tally;
    // Fifty logins' password hashes take a while on a busy machine; saving starts after the last.
    std::latch loggedIn(kClients + 1);
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            Variant module;
            try {
                module = Client();
            } catch (const std::exception& failure) {
                tally.Fail(std::string("logging in: ") + failure.what());
            }
            loggedIn.arrive_and_wait();
            if (!module.IsDispatch()) return;
            try {
                std::mt19937 random(static_cast<unsigned>(c));
                for (int n = 1; n <= kSavesPerClient; ++n) {
                    const RowKey& row = rows[random() % rows.size()];
                    tally.Count(row, SaveRow(module, row, "c" + std::to_string(c) + "-" + std::to_string(n)));
                }
            } catch (const std::exception& failure) {
                tally.Fail(failure.what());
            }
        });
    }
    loggedIn.arrive_and_wait();
    const auto started = std::chrono::steady_clock::now();
    for (std::thread& client : clients) client.join();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;

    const int total = ExpectFlagsCountTheKeptSaves(shared, tally);
    EXPECT_GT(total, 0);
    EXPECT_GT(tally.Refused(), 0) << "fifty clients on five rows never met each other";
    RecordProperty("accepted", total);
    RecordProperty("refused", tally.Refused());
    std::cout << "[ figures  ] " << kClients << " clients, " << kSavesPerClient << " saves each in "
              << std::fixed << std::setprecision(1) << took.count() << " s: " << total << " saves accepted, "
              << tally.Refused() << " refused as changed by another user\n";
}

// The daemon is killed (SIGKILL) while clients save rows in threes and started again on the same
// port: no delta is half applied, and each client, giving its save again once the daemon is back,
// learns that it was kept instead of saving it twice.
TEST_P(ReliabilityTest, ADaemonKilledWhileSavingLeavesEverySaveWholeOrUndone) {
    constexpr int kSavers = 8;
    std::atomic<bool> stop{false};
    std::atomic<int> lost{0};
    // Clients past their second save, or ended by a failure: the kill waits for all of them.
    std::atomic<int> settled{0};
    std::mutex mutex;
    std::vector<std::string> failures;
    std::vector<std::atomic<int>> savedPerClient(kSavers);
    std::vector<std::thread> savers;
    for (int c = 0; c < kSavers; ++c) {
        savers.emplace_back([&, c] {
            try {
                const Variant module = Client();
                const Rows layout = RowsOf(ReadRows(module, "1=2"));
                for (int n = 0; !stop; ++n) {
                    std::vector<Variant> entries;
                    for (int k = 0; k < 3; ++k) {
                        std::vector<Variant> values(layout.names.size());
                        values[layout.Column("MR001")] = u"9";
                        values[layout.Column("MR002")] =
                            server::WideTextOf(SaveCode(c, n) + std::to_string(k));
                        values[layout.Column("FLAG")] = 1.0;
                        entries.push_back(
                            Variant::ArrayOf({1, Variant(), Variant::ArrayOf(values), Variant()}));
                    }
                    const Variant delta = Variant::ArrayOf({Names(layout), Variant::ArrayOf(entries)});
                    for (;;) {
                        try {
                            int errors = 0;
                            const Variant result = Apply(module, delta, errors);
                            if (!result[wire::kResultCommitted].AsBoolean())
                                throw std::runtime_error(
                                    "save " + std::to_string(n) +
                                    " refused: " + Text(result[wire::kResultErrors][0][wire::kErrorMessage]));
                            break;
                        } catch (const wire::EConnectionLost&) {
                            // The clear message a user sees; he saves again once the server is back.
                            ++lost;
                            std::this_thread::sleep_for(std::chrono::milliseconds(200));
                        }
                    }
                    savedPerClient[static_cast<size_t>(c)] = n + 1;
                    if (n == 1) ++settled;
                }
            } catch (const std::exception& failure) {
                const std::lock_guard lock(mutex);
                failures.push_back(failure.what());
                ++settled;
            }
        });
    }
    // Every client logged in and saving (the logins' password hashes take a while), then the kill.
    EXPECT_TRUE(WaitUntil([&] { return settled == kSavers; })) << "the clients never got to save";
    const std::string before = daemon_->Log();
    EXPECT_EQ(daemon_->Stop(SIGKILL), -1);
    // While the daemon is down: whatever is stored comes in whole saves of three.
    for (int c = 0; c < kSavers; ++c)
        for (int n = 0; n < 200; ++n) {
            const int64_t stored = CountRows("MR001 = '9' AND MR002 LIKE '" + SaveCode(c, n) + "%'");
            EXPECT_TRUE(stored == 0 || stored == 3)
                << "client " << c << " save " << n << ": " << stored << " rows";
        }
    EXPECT_TRUE(WaitUntil([&] { return lost > 0; })) << "no save met the dead daemon";
    daemon_ = std::make_unique<testsupport::DaemonProcess>(QVR_APPSERVERD, dir_.file("appserverd-again.log"),
                                                           port_);
    // Each client saves once more through the new daemon (or has failed), then they stop.
    std::vector<int> savedBeforeRestart;
    for (const std::atomic<int>& saved : savedPerClient) savedBeforeRestart.push_back(saved);
    EXPECT_TRUE(WaitUntil([&] {
        const std::lock_guard lock(mutex);
        int done = static_cast<int>(failures.size());
        for (int c = 0; c < kSavers; ++c)
            done += savedPerClient[static_cast<size_t>(c)] > savedBeforeRestart[static_cast<size_t>(c)];
        return done >= kSavers;
    })) << "the clients did not save through the restarted daemon";
    stop = true;
    for (std::thread& saver : savers) saver.join();
    for (const std::string& failure : failures) ADD_FAILURE() << failure << "\n" << before;
    // Each save once: its rows are there, and no further ones.
    for (int c = 0; c < kSavers; ++c) {
        const int saved = savedPerClient[static_cast<size_t>(c)];
        EXPECT_EQ(
            CountRows("MR001 = '9' AND MR002 LIKE '" + std::string(1, static_cast<char>('A' + c)) + "%'"),
            3 * saved)
            << "client " << c << " saved " << saved << " times";
    }
}

// A client that vanishes in the middle of a request frees its session; the daemon serves on.
TEST_P(ReliabilityTest, AClientGoneMidRequestFreesItsSession) {
    {
        RawClient raw(port_);
        raw.Write(wire::Framed(wire::EncodeRequest(wire::LoginRequest{"QV", kPassword, "VERAR01I.Class1"})));
        ASSERT_TRUE(wire::DecodeLoginReply(raw.ReadFrame()).accepted);
        // Half a request, then nothing more: the connection goes away with it.
        const std::string call = wire::Framed(wire::EncodeRequest(wire::CallRequest{
            wire::CallKind::Invoke,
            "Connect",
            {Variant::ArrayOf({"PTCI08", "QV", "ZEDuvo65", "ZEDuvo65", "True", "False"})}}));
        raw.Write(call.substr(0, call.size() / 2));
        raw.Abandon();
    }
    {
        RawClient raw(port_);
        raw.Write(wire::Framed(wire::EncodeRequest(wire::LoginRequest{"QV", kPassword, "VERAR01I.Class1"})));
        ASSERT_TRUE(wire::DecodeLoginReply(raw.ReadFrame()).accepted);
        // A whole request whose answer nobody reads.
        raw.Write(wire::Framed(wire::EncodeRequest(wire::CallRequest{
            wire::CallKind::Invoke,
            "Connect",
            {Variant::ArrayOf({"PTCI08", "QV", "ZEDuvo65", "ZEDuvo65", "True", "False"})}})));
        raw.Abandon();
    }
    // The daemon notices both at once (the second after answering into the void).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string log;
    while (std::chrono::steady_clock::now() < deadline) {
        log = daemon_->Log();
        if (log.find("#1 ") != std::string::npos && log.find("#2 ") != std::string::npos &&
            log.find("closed", log.find("#1 ")) != std::string::npos &&
            log.rfind("#2 ") < log.rfind("closed"))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (const char* connection : {"#1 ", "#2 "}) {
        size_t closedLine = std::string::npos;
        for (size_t at = log.find(connection); at != std::string::npos; at = log.find(connection, at + 1))
            if (log.compare(log.find(' ', at + 3) + 1, 7, "closed:") == 0) closedLine = at;
        EXPECT_NE(closedLine, std::string::npos) << connection << "was not closed:\n" << log;
    }
    EXPECT_EQ(OleCall(Client(), "GetRecCount", {}).AsInteger(), 42);
}

// Broken frames, frames past the limit and calls before the login are answered with a refusal,
// the connection closes, and the daemon serves the next client as before.
TEST_P(ReliabilityTest, BytesNoClientShouldSendAreRefusedAndHarmNothing) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a frame that is no message", wire::Framed("\xc1\xc1\xc1")},
        {"a frame longer than any login", std::string("\xff\xff\xff\xff", 4)},
        {"a call before the login",
         wire::Framed(wire::EncodeRequest(wire::CallRequest{wire::CallKind::Invoke, "SvrData", {}}))},
        {"a login of another shape", wire::Framed(wire::EncodeVariant(Variant::ArrayOf({1, u"QV"})))},
    };
    for (const auto& [name, bytes] : cases) {
        RawClient raw(port_);
        raw.Write(bytes);
        bool closed = false;
        const std::string answer = raw.ReadUntilClosed(closed);
        EXPECT_TRUE(closed) << name;
        ASSERT_GE(answer.size(), wire::kFrameHeaderBytes) << name;
        const wire::CallReply refusal = wire::DecodeCallReply(answer.substr(wire::kFrameHeaderBytes));
        EXPECT_FALSE(refusal.succeeded) << name;
    }
    // Not even TLS.
    {
        asio::io_context io;
        asio::ip::tcp::socket plain(io);
        plain.connect(
            asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port_)));
        asio::write(plain, asio::buffer(std::string("GET / HTTP/1.0\r\n\r\n")));
        asio::error_code error;
        char buffer[256];
        while (!error) plain.read_some(asio::buffer(buffer), error);
    }
    const std::string log = daemon_->Log();
    for (const char* refusal : {"refused: a malformed request", "exceeds the limit",
                                "refused: a call before the login", "TLS handshake failed"})
        EXPECT_NE(log.find(refusal), std::string::npos) << refusal << " in\n" << log;
    EXPECT_EQ(OleCall(Client(), "GetRecCount", {}).AsInteger(), 42);
    EXPECT_EQ(daemon_->Stop(SIGTERM), 0);
    EXPECT_NE(daemon_->Log().find("stopped"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Engines, ReliabilityTest, testing::Values(kSqlite, kPostgres),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// On a PostgreSQL cluster of its own, which it restarts under the daemon.
class PostgresRestartTest : public ReliabilityTest {
  protected:
    PostgresRestartTest() : ReliabilityTest(TestCluster::Own) {}

    /// Reads the client's row and saves a new MR003 for it: true when the save was kept.
    static bool SaveOwnRow(const Variant& module, const std::string& code, const std::string& text) {
        return SaveRow(module, {"9", code}, text)[wire::kResultCommitted].AsBoolean();
    }
};

// PostgreSQL is restarted (down for a second) while clients read and save rows of their own: each
// request ends, kept or with a message; the clients carry on, and each save counts on FLAG exactly
// when it was reported kept. Then, with every pooled connection broken by a second restart, a
// client's next read and save go through at the first attempt.
TEST_P(PostgresRestartTest, TheDaemonReconnectsAndNoRequestHangs) {
    constexpr int kSavers = 6;
    {
        const auto company = Storage()->OpenCompany("ZEDuvo65");
        server::TransactionGuard transaction(*company);
        for (int c = 0; c < kSavers; ++c)
            server::ExecuteWrite(*company, "INSERT INTO CMSMR (MR001, MR002, FLAG) VALUES ('9', ?, 0)",
                                 {server::WideTextOf(SaveCode(c, 0))});
        transaction.Commit();
    }
    std::atomic<bool> stop{false};
    std::atomic<int> saving{0};
    std::atomic<int> told{0};
    std::atomic<bool> restarted{false};
    std::mutex mutex;
    std::vector<std::string> failures, messages;
    std::vector<int> kept(kSavers, 0);
    // Saves kept that began after PostgreSQL was back, per client.
    std::vector<std::atomic<int>> afterRestart(kSavers);
    std::vector<Variant> modules;
    for (int c = 0; c < kSavers; ++c) modules.push_back(Client());
    ClientThreads savers;
    for (int c = 0; c < kSavers; ++c) {
        savers.Start([&, c] {
            for (int n = 1; !stop; ++n) {
                try {
                    const bool wasRestarted = restarted;
                    if (SaveOwnRow(modules[static_cast<size_t>(c)], SaveCode(c, 0),
                                   "n" + std::to_string(n))) {
                        ++kept[static_cast<size_t>(c)];
                        if (wasRestarted) ++afterRestart[static_cast<size_t>(c)];
                    }
                    if (n == 1) ++saving;
                } catch (const wire::EConnectionLost& lost) {
                    const std::lock_guard lock(mutex);
                    failures.push_back(std::string("the daemon dropped the client: ") + lost.what());
                    return;
                } catch (const std::exception& failure) {
                    // The clear message a user sees; he carries on.
                    ++told;
                    const std::lock_guard lock(mutex);
                    messages.push_back(failure.what());
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
            }
        });
    }
    const auto dropped = [&] {
        const std::lock_guard lock(mutex);
        return static_cast<int>(failures.size());
    };
    EXPECT_TRUE(WaitUntil([&] { return saving + dropped() >= kSavers; })) << "the clients never saved";
    ownCluster_->Restart(1);
    restarted = true;
    // Until every client had a save kept after PostgreSQL came back.
    EXPECT_TRUE(WaitUntil([&] {
        int done = dropped();
        for (const std::atomic<int>& saves : afterRestart) done += saves > 0;
        return done >= kSavers;
    })) << "not every client saved after PostgreSQL came back";
    stop = true;
    // Every request ends: a saver that hung would be waiting for its call's timeout (a minute).
    EXPECT_TRUE(savers.JoinWithin(std::chrono::seconds(30), [&] { daemon_->Stop(SIGKILL); }))
        << "a request hangs";
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
    for (const std::string& message : messages) EXPECT_FALSE(message.empty());
    for (int c = 0; c < kSavers; ++c)
        EXPECT_EQ(StoredFlag("9", SaveCode(c, 0)), kept[static_cast<size_t>(c)] % 1000)
            << "client " << c << ": " << kept[static_cast<size_t>(c)] << " saves reported kept";

    // Every connection of the daemon's pool is idle and broken now; none of that reaches a client.
    ownCluster_->Restart(0);
    EXPECT_NO_THROW(EXPECT_TRUE(SaveOwnRow(modules[0], SaveCode(0, 0), "again")));
    EXPECT_EQ(StoredFlag("9", SaveCode(0, 0)), (kept[0] + 1) % 1000);
    std::cout << "[ figures  ] " << kSavers
              << " clients across a restart of PostgreSQL: " << std::accumulate(kept.begin(), kept.end(), 0)
              << " saves kept, " << told.load() << " answered with a message"
              << (messages.empty() ? "" : ", such as: " + messages.front()) << "\n";
}

INSTANTIATE_TEST_SUITE_P(Engines, PostgresRestartTest, testing::Values(kPostgres),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// Two appserverd in front of one PostgreSQL database serve the same rows to clients that list both
// (half of them the other way round, as the deployment note spreads them).
using FailOverTest = ReliabilityTest;

// The first daemon is killed (SIGKILL) while every client saves: the clients that were on it go on
// through the second, each save counts once on its row's FLAG (a save whose answer was lost goes
// again with its token), and no request hangs.
TEST_P(FailOverTest, ClientsGoOnThroughTheSecondDaemonWhenTheFirstIsKilled) {
    constexpr int kSavers = 8;
    constexpr int kSavesEachSide = 3;
    const std::map<RowKey, double> shared = SharedRows(3);
    const std::vector<RowKey> rows = Keys(shared);
    testsupport::DaemonProcess second(QVR_APPSERVERD, dir_.file("appserverd-second.log"));
    const wire::ServerEndpoint first{"localhost", port_}, other{"localhost", second.Port()};

    SaveTally tally;
    std::atomic<bool> stop{false}, killed{false};
    std::chrono::steady_clock::time_point killedAt;
    std::vector<std::atomic<int>> saves(kSavers), savesAfterKill(kSavers);
    std::atomic<int> ended{0};
    std::mutex mutex;
    // How long after the kill each client that was on the first daemon had its next answer from
    // the second.
    std::vector<std::chrono::milliseconds> failOvers;
    ClientThreads clients;
    for (int c = 0; c < kSavers; ++c) {
        clients.Start([&, c] {
            try {
                const bool firstFirst = c % 2 == 0;
                const Variant module =
                    Client("QV", firstFirst ? std::vector{first, other} : std::vector{other, first});
                const auto remote = std::dynamic_pointer_cast<wire::RemoteObject>(module.AsDispatch());
                std::mt19937 random(static_cast<unsigned>(c));
                int onPort = remote->Server().port;
                for (int n = 1; !stop; ++n) {
                    const bool afterKill = killed;
                    const RowKey& row = rows[random() % rows.size()];
                    tally.Count(row, SaveRow(module, row, "c" + std::to_string(c) + "-" + std::to_string(n)));
                    if (killed && onPort == first.port && remote->Server().port == other.port) {
                        const std::lock_guard lock(mutex);
                        failOvers.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - killedAt));
                    }
                    onPort = remote->Server().port;
                    ++saves[static_cast<size_t>(c)];
                    if (afterKill) ++savesAfterKill[static_cast<size_t>(c)];
                }
            } catch (const std::exception& failure) {
                tally.Fail("client " + std::to_string(c) + ": " + failure.what());
            }
            ++ended;
        });
    }
    const auto everyClientSaved = [&](const std::vector<std::atomic<int>>& counts) {
        int done = ended;
        for (const std::atomic<int>& count : counts) done += count >= kSavesEachSide;
        return done >= kSavers;
    };
    // Every client logged in and saving through both daemons, then the kill.
    EXPECT_TRUE(WaitUntil([&] { return everyClientSaved(saves); })) << "the clients never got to save";
    killedAt = std::chrono::steady_clock::now();
    killed = true;
    EXPECT_EQ(daemon_->Stop(SIGKILL), -1);
    EXPECT_TRUE(WaitUntil([&] { return everyClientSaved(savesAfterKill); }))
        << "the clients did not go on after the kill";
    stop = true;
    EXPECT_TRUE(clients.JoinWithin(std::chrono::seconds(30), [&] { second.Stop(SIGKILL); }))
        << "a request hangs";

    const int total = ExpectFlagsCountTheKeptSaves(shared, tally);
    ASSERT_EQ(failOvers.size(), static_cast<size_t>(kSavers / 2))
        << "every client that was on the first daemon goes on through the second";
    std::ranges::sort(failOvers);
    std::cout << "[ figures  ] " << kSavers
              << " clients on two appserverd over one PostgreSQL, the first killed: " << failOvers.size()
              << " went on through the second after " << failOvers.front().count() << "–"
              << failOvers.back().count() << " ms (median " << failOvers[failOvers.size() / 2].count()
              << " ms); " << total << " saves accepted, " << tally.Refused()
              << " refused as changed by another user\n";
}

INSTANTIATE_TEST_SUITE_P(Engines, FailOverTest, testing::Values(kPostgres),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace daemontest
