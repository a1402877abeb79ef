// appserverd against clients that mean harm: a user with a login and a script, or anybody who can
// reach the port. Each hostile client comes from a loopback address of its own (127.0.0.N), so the
// daemon's limits per address meet it alone, while the well-behaved client that checks the daemon
// still serves comes from 127.0.0.1.
//
// The table below holds what a client sends on one connection and what it must get for it; every
// case also shows that nothing was written and the hostile client read nothing but its refusal.
// Cases that need a daemon of other settings, or more than one connection, follow it.
#include "platform/automation/Dispatch.h"
#include "platform/wire/Frame.h"
#include "platform/wire/Messages.h"
#include "platform/wire/VariantCodec.h"
#include "server/demo/DemoData.h"
#include "server/schema/StandardBackend.h"
#include "server/storage/Backend.h"
#include "server/storage/Database.h"
#include "server/storage/Query.h"
#include "server/storage/ServerConfig.h"
#include "tests/server/daemon/DaemonFixture.h"
#include "tests/server/daemon/RawClient.h"
#include "tools/CreateDatabaseVerb.h"
#include "tools/DemoInit.h"

#include <asio/connect.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>

#include <gtest/gtest.h>
#include <openssl/ssl.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <optional>
#include <sstream>
#include <thread>

namespace daemontest {
namespace {

using platform::OleCall;
using platform::Variant;
namespace wire = platform::wire;
using wire::LoginRefusal;

constexpr const char* kObject = "VERAR01I.Class1";
constexpr int kMaxLoginChecks = 2;

// Counts that never fade while a test runs: a throttled user or address stays throttled, and an
// event repeated by a client is logged once.
const DaemonSettings kHostile = {{"LoginDelayMs", "600000"},
                                 {"LogRepeatSeconds", "3600"},
                                 {"MaxLoginChecks", std::to_string(kMaxLoginChecks)},
                                 {"MaxConnectionsPerAddress", "16"}};

DaemonSettings With(DaemonSettings settings, const DaemonSettings& more) {
    settings.insert(settings.end(), more.begin(), more.end());
    return settings;
}

std::string LoginFrame(const std::string& user, const std::string& password,
                       const std::string& object = kObject) {
    return wire::Framed(wire::EncodeRequest(wire::LoginRequest{user, password, object}));
}

// A msgpack array of `count` empty arrays: one byte each on the wire, a few hundred decoded.
std::string EmptyArrays(uint32_t count) {
    std::string bytes = "\xdd";
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(count >> shift);
    bytes.append(count, '\x90');
    return bytes;
}

/// A plain TCP connection from `from`, without TLS: whether the daemon closes it by itself (within
/// `patience`) without sending anything.
struct PlainConnection {
    PlainConnection(int port, const std::string& from) : socket(io) {
        socket.open(asio::ip::tcp::v4());
        socket.bind(asio::ip::tcp::endpoint(asio::ip::make_address(from), 0));
        socket.connect(
            asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
    }
    bool ClosedByTheDaemon(std::chrono::seconds patience = std::chrono::seconds(30)) {
        char byte = 0;
        bool closed = false;
        socket.async_read_some(asio::buffer(&byte, 1), [&](const asio::error_code& error, size_t size) {
            closed = error && size == 0;
        });
        io.run_for(patience);
        return closed;
    }

    asio::io_context io;
    asio::ip::tcp::socket socket;
};

/// The reply the hostile client must read, and nothing else: a login refused for `login`, or a
/// refused request whose message holds `refusal`.
struct Expected {
    std::optional<LoginRefusal> login;
    std::string refusal;
};

struct HostileCase {
    const char* name;
    /// Logs in as QV with the right password first (the user with a script).
    bool loggedIn;
    /// Sent next, at once.
    std::string bytes;
    Expected answer;
    /// A line the daemon's log holds afterwards.
    std::string logLine;
    /// Connections that each send the same, one after the other.
    int times = 1;
};

class HostileClientTest : public DaemonFixture {
  protected:
    explicit HostileClientTest(const DaemonSettings& settings = kHostile)
        : DaemonFixture(TestCluster::Shared, settings) {}

    int LogLines(const std::string& text) const {
        std::istringstream log(daemon_->Log());
        int count = 0;
        for (std::string line; std::getline(log, line);)
            if (line.find(text) != std::string::npos) ++count;
        return count;
    }
    /// Waits until `count` lines of the log hold `text` (a minute at most, the machine being busy).
    bool AwaitLog(const std::string& text, int count = 1) const {
        for (int waited = 0; waited < 1200; ++waited) {
            if (LogLines(text) >= count) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    int64_t StoredRows() const {
        const auto company = Storage()->OpenCompany(std::string(server::kDemoDatabase));
        return server::QueryValue(*company, "SELECT COUNT(*) FROM CMSMR")->AsInt64();
    }
    /// A fresh client logs in from 127.0.0.1 and reads the demo's rows.
    void ExpectServed() const {
        EXPECT_EQ(OleCall(Client(), "GetRecCount", {}).AsInteger(), 42) << daemon_->Log();
    }
};

// The reply in `received` is exactly one frame and the one expected.
void ExpectAnswer(const std::string& received, const Expected& expected, const std::string& name) {
    ASSERT_GE(received.size(), wire::kFrameHeaderBytes) << name << ": no answer";
    const size_t length = wire::FramePayloadLength(received.substr(0, wire::kFrameHeaderBytes), SIZE_MAX);
    ASSERT_EQ(received.size(), wire::kFrameHeaderBytes + length) << name << ": more than one answer";
    const std::string payload = received.substr(wire::kFrameHeaderBytes);
    if (expected.login) {
        const wire::LoginReply reply = wire::DecodeLoginReply(payload);
        EXPECT_FALSE(reply.accepted) << name;
        EXPECT_EQ(reply.reason, *expected.login) << name << ": " << reply.message;
        return;
    }
    const wire::CallReply reply = wire::DecodeCallReply(payload);
    EXPECT_FALSE(reply.succeeded) << name;
    EXPECT_NE(reply.errorMessage.find(expected.refusal), std::string::npos)
        << name << ": " << reply.errorMessage;
}

TEST_P(HostileClientTest, EachHostileRequestIsRefusedAndChangesNothing) {
    const std::string forged = "2026-01-01 00:00:00 #0 logged in as QV for VERAR01I.Class1";
    const HostileCase cases[] = {
        {"a user name with a line break forges no log line",
         false,
         LoginFrame("AGENT\n" + forged, "a guess"),
         {LoginRefusal::WrongPassword, ""},
         "login of AGENT\\n" + forged + " refused: wrong user or password"},
        // Three times: were a right password counted as a failure, the third would be throttled.
        {"the right password for an object the server lacks is no failed login",
         false,
         LoginFrame("CLERK", kPassword, "NOSUCH.Class1"),
         {LoginRefusal::UnknownObject, ""},
         "login of CLERK refused: the server has no object \"NOSUCH.Class1\"",
         3},
        {"a login frame of empty arrays",
         false,
         wire::Framed(EmptyArrays(60'000)),
         {std::nullopt, "more than 64 values"},
         "refused: a malformed request: the message holds more than 64 values"},
        {"a request of more values than a request may hold",
         true,
         wire::Framed(EmptyArrays(2'100'000)),
         {std::nullopt, "more than 2000000 values"},
         "the message holds more than 2000000 values"},
        {"arrays nested past the limit",
         true,
         wire::Framed(std::string(40, '\x91') + '\xc0'),
         {std::nullopt, "nested too deeply"},
         "refused: a malformed request: arrays nested too deeply"},
    };
    const int64_t rows = StoredRows();
    int address = 10;
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RawConnection from{"127.0.0." + std::to_string(address++)};
        for (int time = 0; time < c.times; ++time) {
            RawClient raw(port_, from);
            if (c.loggedIn) {
                raw.Write(LoginFrame("QV", kPassword));
                ASSERT_TRUE(wire::DecodeLoginReply(raw.ReadFrame()).accepted);
            }
            raw.Write(c.bytes);
            bool closed = false;
            const std::string received = raw.ReadUntilClosed(closed);
            EXPECT_TRUE(closed) << "the connection stays open";
            ExpectAnswer(received, c.answer, c.name);
        }
        EXPECT_EQ(LogLines(c.logLine), c.times) << daemon_->Log();
    }
    EXPECT_EQ(daemon_->Log().find("\n" + forged), std::string::npos) << "a line forged:\n" << daemon_->Log();
    EXPECT_EQ(StoredRows(), rows);
    ExpectServed();
}

// With its descriptors run out, the daemon pauses accepting instead of spinning, logs that once,
// keeps serving the client logged in before, and accepts again once descriptors are free.
TEST_P(HostileClientTest, RunningOutOfDescriptorsPausesTheListenerAndLogsOnce) {
    const Variant module = Client();
    ASSERT_EQ(OleCall(module, "GetRecCount", {}).AsInteger(), 42);
    daemon_->Limit(RLIMIT_NOFILE, daemon_->OpenDescriptors() + 12);
    std::vector<std::unique_ptr<PlainConnection>> flood;
    for (int i = 0; i < 48; ++i) flood.push_back(std::make_unique<PlainConnection>(port_, "127.0.0.42"));
    ASSERT_TRUE(AwaitLog("Too many open files")) << daemon_->Log();
    flood.clear();
    EXPECT_TRUE(ReadRows(module, "").IsArray());
    ExpectServed();
    EXPECT_EQ(LogLines("Too many open files"), 1) << daemon_->Log().size() << " bytes of log";
}

INSTANTIATE_TEST_SUITE_P(Engines, HostileClientTest, testing::Values(kSqlite, kPostgres),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// The cases that follow depend on no storage engine: they run on SQLite.
class DaemonLimitsTest : public HostileClientTest {
  protected:
    explicit DaemonLimitsTest(const DaemonSettings& settings = kHostile) : HostileClientTest(settings) {}
};

// Twelve connections guess a password at the same moment: at most two passwords are checked, the
// rest are answered "try later" unchecked. The throttle then holds the user from every address and
// the address for every user, while other users elsewhere log in as before.
TEST_P(DaemonLimitsTest, ParallelGuessesAreThrottledBeforeTheirPasswordsAreChecked) {
    constexpr int kGuesses = 12;
    const RawConnection guesser{"127.0.0.40"};
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < kGuesses; ++i) clients.push_back(std::make_unique<RawClient>(port_, guesser));
    for (int i = 0; i < kGuesses; ++i) clients[i]->Write(LoginFrame("AGENT", "guess " + std::to_string(i)));
    int checked = 0, throttled = 0;
    for (auto& client : clients) {
        bool closed = false;
        const std::string answer = client->ReadUntilClosed(closed, std::chrono::seconds(60));
        ASSERT_GT(answer.size(), wire::kFrameHeaderBytes) << "no answer";
        const wire::LoginReply reply = wire::DecodeLoginReply(answer.substr(wire::kFrameHeaderBytes));
        ASSERT_FALSE(reply.accepted);
        if (reply.reason == LoginRefusal::WrongPassword) ++checked;
        if (reply.reason == LoginRefusal::TryLater) ++throttled;
    }
    EXPECT_EQ(checked + throttled, kGuesses);
    EXPECT_LE(checked, std::max(kMaxLoginChecks, 2)) << daemon_->Log();
    EXPECT_EQ(LogLines("login of AGENT refused: wrong user or password"), checked);

    struct Attempt {
        const char* who;
        const char* user;
        RawConnection from;
        bool accepted;
    };
    const Attempt attempts[] = {
        {"the guessed user, with his password, from elsewhere", "AGENT", {"127.0.0.1"}, false},
        {"another user from the guessing address", "VIEWER", guesser, false},
        {"another user from elsewhere", "VIEWER", {"127.0.0.1"}, true},
    };
    for (const Attempt& attempt : attempts) {
        RawClient raw(port_, attempt.from);
        raw.Write(LoginFrame(attempt.user, kPassword));
        const wire::LoginReply reply = wire::DecodeLoginReply(raw.ReadFrame());
        EXPECT_EQ(reply.accepted, attempt.accepted) << attempt.who;
        if (!attempt.accepted) {
            EXPECT_EQ(reply.reason, LoginRefusal::TryLater) << attempt.who;
        }
    }
}

// A request that would decode into gigabytes (sixteen million empty arrays in one frame of the
// largest size) is refused under a memory cap of what the daemon uses and two gigabytes: it never
// builds them, and serves on.
TEST_P(DaemonLimitsTest, AFrameOfEmptyArraysIsRefusedWithinAMemoryCap) {
    RawClient raw(port_, {"127.0.0.41"});
    raw.Write(LoginFrame("QV", kPassword));
    ASSERT_TRUE(wire::DecodeLoginReply(raw.ReadFrame()).accepted);
    // Room for a password check and an arena per thread, far from the gigabytes the frame would take.
    daemon_->Limit(RLIMIT_AS, daemon_->VirtualBytes() + (uint64_t{2} << 30));
    raw.Write(wire::Framed(EmptyArrays(16 * 1024 * 1024 - 5)));
    bool closed = false;
    ExpectAnswer(raw.ReadUntilClosed(closed, std::chrono::seconds(60)), {std::nullopt, "values"},
                 "empty arrays");
    EXPECT_TRUE(closed);
    EXPECT_EQ(LogLines("the message holds more than 2000000 values"), 1) << daemon_->Log();
    ExpectServed();
}

// The limits of connections: past the limit per address, and past the limit in all, a connection
// is closed at once (before its TLS handshake), and the refusals are logged once.
class ConnectionLimitTest : public DaemonLimitsTest {
  protected:
    ConnectionLimitTest()
        : DaemonLimitsTest(With(kHostile, {{"MaxConnectionsPerAddress", "3"}, {"MaxConnections", "5"}})) {}
};

TEST_P(ConnectionLimitTest, ConnectionsPastEitherLimitAreClosedAtOnceAndLoggedOnce) {
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 3; ++i)
        held.push_back(std::make_unique<RawClient>(port_, RawConnection{"127.0.0.60"}));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(PlainConnection(port_, "127.0.0.60").ClosedByTheDaemon()) << "past the address's limit";
    EXPECT_EQ(LogLines("refused a connection from 127.0.0.60"), 1) << daemon_->Log();
    for (int i = 0; i < 2; ++i)
        held.push_back(std::make_unique<RawClient>(port_, RawConnection{"127.0.0.61"}));
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(PlainConnection(port_, "127.0.0.62").ClosedByTheDaemon()) << "past the limit in all";
    EXPECT_EQ(LogLines("(MaxConnections)"), 1) << daemon_->Log();
    held.clear();
    ASSERT_TRUE(AwaitLog("closed: the client left", 5)) << daemon_->Log();
    ExpectServed();
}

INSTANTIATE_TEST_SUITE_P(Engines, ConnectionLimitTest, testing::Values(kSqlite),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// A connection that never logs in is closed after the login timeout, whether it finished its TLS
// handshake or never began one.
class LoginTimeoutTest : public DaemonLimitsTest {
  protected:
    LoginTimeoutTest() : DaemonLimitsTest(With(kHostile, {{"LoginTimeout", "1"}})) {}
};

TEST_P(LoginTimeoutTest, AConnectionThatNeverLogsInIsClosed) {
    RawClient silent(port_, {"127.0.0.50"});
    PlainConnection plain(port_, "127.0.0.51");
    ASSERT_TRUE(AwaitLog("closed: no login within 1 s", 2)) << daemon_->Log();
    bool closed = false;
    EXPECT_EQ(silent.ReadUntilClosed(closed), "");
    EXPECT_TRUE(closed);
    EXPECT_TRUE(plain.ClosedByTheDaemon());
}

INSTANTIATE_TEST_SUITE_P(Engines, LoginTimeoutTest, testing::Values(kSqlite),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// TLS 1.2 only with forward secrecy and authenticated encryption; TLS 1.3 as the library has it.
TEST_P(DaemonLimitsTest, TlsOffersOnlyForwardSecretAeadSuites) {
    struct Case {
        const char* name;
        int version;
        const char* suites;
        bool accepted;
    };
    // SECLEVEL=0 lets the client offer what the server is to refuse.
    const Case cases[] = {
        {"TLS 1.3", TLS1_3_VERSION, "", true},
        {"TLS 1.2 with ECDHE and AES-GCM", TLS1_2_VERSION, "ECDHE-ECDSA-AES128-GCM-SHA256", true},
        {"TLS 1.2 with ECDHE and ChaCha20-Poly1305", TLS1_2_VERSION, "ECDHE-ECDSA-CHACHA20-POLY1305", true},
        {"TLS 1.2 with CBC", TLS1_2_VERSION, "ECDHE-ECDSA-AES128-SHA256:@SECLEVEL=0", false},
        {"TLS 1.2 with SHA-1", TLS1_2_VERSION, "ECDHE-ECDSA-AES256-SHA:@SECLEVEL=0", false},
        {"TLS 1.2 without forward secrecy", TLS1_2_VERSION, "AES128-GCM-SHA256:@SECLEVEL=0", false},
        {"TLS 1.1", TLS1_1_VERSION, "ECDHE-ECDSA-AES128-SHA:@SECLEVEL=0", false},
    };
    int address = 70;
    for (const Case& c : cases) {
        const RawConnection how{"127.0.0." + std::to_string(address++), c.version, c.suites};
        bool accepted = true;
        try {
            RawClient raw(port_, how);
        } catch (const asio::system_error&) {
            accepted = false;
        }
        EXPECT_EQ(accepted, c.accepted) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, DaemonLimitsTest, testing::Values(kSqlite),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// A new installation keeps the server's folders and databases to the server's account, whatever
// the umask: the folders 0700, the SQLite files and their journals 0600.
TEST(NewInstallation, ServerFoldersAndDatabasesArePrivate) {
    struct Umask {
        mode_t previous = ::umask(022);
        ~Umask() { ::umask(previous); }
    } usual;
    testsupport::TempDir dir;
    std::ostringstream out, err;
    ASSERT_EQ(tools::InitDemo({dir.file("demo"), false, {}}, out, err), 0) << err.str();
    const testsupport::ScopedEnv registry("QVR_REGISTRY", dir.file("demo/registry.ini"));
    ASSERT_EQ(tools::RunCreateDatabase({"create-db", "NEWCO"}, out, err), 0) << err.str();
    // Open, as the daemon holds them: the write-ahead log and its shared memory exist meanwhile.
    const auto backend = server::OpenConfiguredBackend(server::LoadServerConfig());
    const auto system = backend->OpenSystem();
    const auto company = backend->OpenCompany("NEWCO");
    server::QueryValue(*system, "SELECT COUNT(*) FROM USER_LOGINS");

    const std::pair<const char*, mode_t> expected[] = {
        {"demo/server", 0700},
        {"demo/server/Data", 0700},
        {"demo/server/tls", 0700},
        {"demo/server/tls/appserver.key", 0600},
        {"demo/server/Data/_system.db", 0600},
        {"demo/server/Data/_system.db-wal", 0600},
        {"demo/server/Data/_system.db-shm", 0600},
        {"demo/server/Data/ZEDuvo65.db", 0600},
        {"demo/server/Data/NEWCO.db", 0600},
        {"demo/server/Data/NEWCO.db-wal", 0600},
        {"demo/passwords", 0700},
    };
    for (const auto& [path, mode] : expected) {
        struct stat info {};
        ASSERT_EQ(::stat(dir.file(path).c_str(), &info), 0) << path << " is missing";
        EXPECT_EQ(info.st_mode & 0777, mode) << path << std::oct << " is " << (info.st_mode & 0777);
    }
}

}  // namespace
}  // namespace daemontest
