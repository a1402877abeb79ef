#pragma once
// The web host's front process: HTTPS and WebSocket on one port (Boost.Beast), the login, the
// sessions and their workers, files for download. It never runs model code: each signed-in browser
// session has a worker process (WorkerProcess.h), and the front relays the browser's messages to it
// and its messages back (docs/web-client.md). One I/O thread.

#include "host/web/WebHostConfig.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace web {

class FrontServer {
  public:
    explicit FrontServer(WebHostConfig config);
    ~FrontServer();
    FrontServer(const FrontServer&) = delete;
    FrontServer& operator=(const FrontServer&) = delete;

    /// Listens; the port bound (the configured one, or the system's choice for port 0). Raises
    /// EServerConfigError when the certificate or the address cannot be used.
    int Listen();
    /// Serves until Stop (or SIGINT/SIGTERM with `stopOnSignals`).
    void Run(bool stopOnSignals);
    void Stop();
    /// A line for the log: always to stderr, with the time.
    static void Log(const std::string& line);

    class Impl;

  private:
    void WaitForWorkers(std::chrono::milliseconds left);

    std::unique_ptr<Impl> impl_;
};

}  // namespace web
