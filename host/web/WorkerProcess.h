#pragma once
// Starting the worker of a browser session: this same program again (`--session 3`), with one end of
// a socket pair as descriptor 3 and nothing else inherited, a short list of environment variables and
// an address-space limit, so that a job that runs away ends its own session only.

#include <optional>
#include <string>
#include <sys/types.h>

namespace web {

struct SpawnedWorker {
    pid_t pid = -1;
    /// The front's end of the socket pair.
    int fd = -1;
};

/// Starts a worker that keeps its uploads in `uploadFolder`; nullopt with `error` set when it cannot.
std::optional<SpawnedWorker> SpawnWorker(size_t memoryMB, const std::string& uploadFolder, std::string& error);

/// The environment variables a worker keeps; everything else of the front's environment stays behind.
bool WorkerKeepsVariable(std::string_view name);

}  // namespace web
