#include "tests/support/DaemonProcess.h"

#include "tests/support/TestEnv.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

extern char** environ;

namespace testsupport {

DaemonProcess::DaemonProcess(std::string executable, std::string logFile, int port)
    : logFile_(std::move(logFile)) {
    const std::string portFile = logFile_ + ".port";
    ::unlink(portFile.c_str());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logFile_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const std::string portText = std::to_string(port);
    const char* argv[] = {executable.c_str(), "--listen",    "127.0.0.1",      "--port",
                          portText.c_str(),   "--port-file", portFile.c_str(), nullptr};
    const int spawned =
        posix_spawn(&pid_, executable.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error(executable + " did not start");
    for (int attempt = 0; attempt < 400 && port_ == 0; ++attempt) {
        if (const auto text = readFile(portFile); text && !text->empty())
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
    return readFile(logFile_).value_or("");
}

}  // namespace testsupport
