/*
 * Runs appserverd as a child through posix_spawn, with stdout and stderr appended to the log file,
 * and learns its listening port from a "<log>.port" file that the daemon is told to write. pid_ is
 * the state every method shares: Stop reaps the child and sets pid_ to -1, so a later Stop or the
 * destructor does nothing.
 */
#include "tests/support/DaemonProcess.h"

#include "tests/support/TestEnv.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace testsupport {

DaemonProcess::DaemonProcess(std::string executable, std::string logFile, int port)
    : logFile_(std::move(logFile)) {
    // Removes a port file left by an earlier run with the same log, which the wait loop below
    // would otherwise read as this daemon's port.
    const std::string portFile = logFile_ + ".port";
    ::unlink(portFile.c_str());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, descriptor 1 opens on the log in append mode and descriptor 2 becomes a copy
    // of it, so both streams land in one file.
    posix_spawn_file_actions_addopen(&actions, 1, logFile_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const std::string portText = std::to_string(port);
    const char* argv[] = {executable.c_str(), "--listen",    "127.0.0.1",      "--port",
                          portText.c_str(),   "--port-file", portFile.c_str(), nullptr};
    const int spawned =
        posix_spawn(&pid_, executable.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error(executable + " did not start");
    // Polls up to 400 times at 50 ms, about 20 seconds; a port file that exists but is still empty
    // counts as not yet written.
    for (int attempt = 0; attempt < 400 && port_ == 0; ++attempt) {
        if (const auto text = readFile(portFile); text && !text->empty())
            port_ = std::stoi(*text);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Kills and reaps the child before throwing, so a daemon that never listened does not outlive
    // the failed constructor.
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
    // WNOHANG polls every 20 ms; once the deadline passes, SIGKILL and a blocking waitpid reap the
    // child.
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid_ = -1;
    // A daemon ended by a signal, including the SIGKILL above, gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void DaemonProcess::Limit(int resource, uint64_t value) {
    // Soft and hard limits are set to the same value.
    const rlimit limit{static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
    if (::prlimit(pid_, static_cast<__rlimit_resource>(resource), &limit, nullptr) != 0)
        throw std::runtime_error("cannot limit the daemon: " + std::string(std::strerror(errno)));
}

size_t DaemonProcess::OpenDescriptors() const {
    std::error_code error;
    // The error_code form makes a vanished /proc entry count as 0 descriptors instead of throwing.
    const std::filesystem::directory_iterator entries("/proc/" + std::to_string(pid_) + "/fd", error);
    return error ? 0 : static_cast<size_t>(std::distance(entries, std::filesystem::directory_iterator()));
}

uint64_t DaemonProcess::VirtualBytes() const {
    const std::string status = readFile("/proc/" + std::to_string(pid_) + "/status").value_or("");
    const size_t at = status.find("VmSize:");
    // VmSize is given in kB: for "VmSize:   123456 kB", stoull skips the spaces and stops at "
    // kB", giving 123456 * 1024 = 126418944 bytes; a missing line gives 0.
    return at == std::string::npos ? 0 : std::stoull(status.substr(at + 7)) * 1024;
}

std::string DaemonProcess::Log() const {
    return readFile(logFile_).value_or("");
}

}  // namespace testsupport
