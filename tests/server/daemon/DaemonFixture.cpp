#include "tests/server/daemon/DaemonFixture.h"

#include "platform/automation/Dispatch.h"
#include "platform/db/ProviderProtocol.h"
#include "server/schema/StandardBackend.h"
#include "server/services/NetworkLogins.h"
#include "server/storage/Backend.h"
#include "server/storage/TransactionGuard.h"
#include "tools/DemoInit.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <unistd.h>

#include <sstream>
#include <thread>

extern char** environ;

namespace daemontest {

using platform::Variant;

DaemonProcess::DaemonProcess(std::string logFile, int port) : logFile_(std::move(logFile)) {
    const std::string portFile = logFile_ + ".port";
    ::unlink(portFile.c_str());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logFile_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const std::string portText = std::to_string(port);
    const char* argv[] = {QVR_APPSERVERD,   "--listen",    "127.0.0.1",      "--port",
                          portText.c_str(), "--port-file", portFile.c_str(), nullptr};
    const int spawned =
        posix_spawn(&pid_, QVR_APPSERVERD, &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("appserverd did not start");
    for (int attempt = 0; attempt < 200 && port_ == 0; ++attempt) {
        if (const auto text = testsupport::readFile(portFile); text && !text->empty())
            port_ = std::stoi(*text);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (port_ == 0) {
        Stop(SIGKILL);
        throw std::runtime_error("appserverd did not listen: " + Log());
    }
}

DaemonProcess::~DaemonProcess() {
    if (pid_ > 0) Stop(SIGTERM);
}

int DaemonProcess::Stop(int signal, std::chrono::seconds patience) {
    if (pid_ <= 0) return -1;
    ::kill(pid_, signal);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "appserverd did not end in time after signal " << signal;
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string DaemonProcess::Log() const {
    return testsupport::readFile(logFile_).value_or("");
}

DaemonFixture::DaemonFixture() {
    std::ostringstream out, err;
    EXPECT_EQ(tools::InitDemo({dir_.file("demo"), false, {}}, out, err), 0) << err.str();
    registry_ = std::make_unique<testsupport::ScopedEnv>("QVR_REGISTRY", dir_.file("demo/registry.ini"));
    const auto backend = server::OpenSqliteBackend(dir_.file("demo/server/Data"));
    const auto system = backend->OpenSystem();
    server::TransactionGuard transaction(*system);
    for (const char* user : {"QV", "VIEWER", "CLERK", "AGENT"}) server::SetPassword(*system, user, kPassword);
    transaction.Commit();
    daemon_ = std::make_unique<DaemonProcess>(dir_.file("appserverd.log"));
    port_ = daemon_->Port();
}

std::shared_ptr<const platform::wire::RemoteSetup> DaemonFixture::Setup(const std::string& user,
                                                                        const std::string& password) const {
    auto setup = std::make_shared<platform::wire::RemoteSetup>();
    setup->servers = {{"localhost", port_}};
    setup->connection.trustedCertificates = dir_.file("demo/client/appserver.crt");
    setup->connection.connectTimeout = std::chrono::seconds(5);
    setup->connection.callTimeout = std::chrono::seconds(60);
    setup->credentials = {user, password};
    return setup;
}

Variant DaemonFixture::Client(const std::string& user) const {
    const Variant module(std::make_shared<platform::wire::RemoteObject>(
        Setup(user), platform::wire::ServerEndpoint{"localhost", port_}, "VERAR01I.Class1"));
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
