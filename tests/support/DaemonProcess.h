#pragma once
// appserverd as a process of its own, for tests and benchmarks: started on the loopback over the
// installation QVR_REGISTRY names, its log in a file, stopped by a signal. Needs nothing of GoogleTest.

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace testsupport {

class DaemonProcess {
  public:
    /// Starts `executable` (appserverd) and waits until it listens; port 0 takes a free one. Raises
    /// std::runtime_error, with the daemon's log, when it does not start.
    DaemonProcess(std::string executable, std::string logFile, int port = 0);
    /// SIGTERM and a wait, unless stopped before.
    ~DaemonProcess();
    DaemonProcess(const DaemonProcess&) = delete;
    DaemonProcess& operator=(const DaemonProcess&) = delete;

    int Port() const { return port_; }
    /// Lowers (or raises) a resource limit of the running daemon, soft and hard (prlimit), as an
    /// administrator's setting or a starved machine would: RLIMIT_NOFILE, RLIMIT_AS.
    void Limit(int resource, uint64_t value);
    /// What the daemon holds now: open descriptors, and its virtual memory in bytes.
    size_t OpenDescriptors() const;
    uint64_t VirtualBytes() const;
    /// Sends the signal and waits for the process to end (killing it when it takes longer than
    /// `patience`): its exit status, -1 when a signal ended it.
    int Stop(int signal, std::chrono::seconds patience = std::chrono::seconds(30));
    std::string Log() const;

  private:
    std::string logFile_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace testsupport
