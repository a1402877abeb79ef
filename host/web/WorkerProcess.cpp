/*
 * Launches a session worker by re-executing the running program's own file with `--session 3`. One
 * end of a Unix socket pair becomes the child's descriptor 3, and the front keeps the other end.
 * The child gets a filtered environment, the upload folder variable, an offscreen Qt platform, an
 * address-space limit and its own process group. Every allocation happens before fork.
 */
#include "host/web/WorkerProcess.h"

#include "host/web/UploadFolders.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

extern char** environ;

namespace web {

// Exact, case-sensitive match on the name before '='. For example, PATH is kept, but PATHX is not.
bool WorkerKeepsVariable(std::string_view name) {
    static constexpr std::array<std::string_view, 12> kKept{
        "QVR_REGISTRY", "QVR_ACP", "HOME",   "PATH",        "LANG",            "LC_ALL",
        "TZ",           "TMPDIR",  "USER",   "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "QT_QPA_FONTDIR"};
    for (const std::string_view kept : kKept)
        if (name == kept) return true;
    return false;
}

std::optional<SpawnedWorker> SpawnWorker(size_t memoryMB, const std::string& uploadFolder, std::string& error) {
    char self[PATH_MAX];
    // readlink writes no terminating zero, so one byte is held back and the zero is written after
    // a successful call.
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        error = std::string("cannot find the program's own file: ") + std::strerror(errno);
        return std::nullopt;
    }
    self[length] = '\0';
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        error = std::string("cannot make a socket pair: ") + std::strerror(errno);
        return std::nullopt;
    }
    // Everything the child needs is prepared before fork: after it only async-signal-safe calls.
    std::vector<std::string> kept;
    for (char** variable = environ; *variable; ++variable) {
        const std::string_view entry(*variable);
        if (WorkerKeepsVariable(entry.substr(0, entry.find('=')))) kept.emplace_back(entry);
    }
    kept.emplace_back("QT_QPA_PLATFORM=offscreen");
    kept.emplace_back(std::string(kUploadFolderVariable) + "=" + uploadFolder);
    std::vector<char*> environment;
    // These pointers point into `kept`, which must stay alive and unchanged until execve.
    for (std::string& entry : kept) environment.push_back(entry.data());
    environment.push_back(nullptr);
    char arg0[] = "qvweb";
    char arg1[] = "--session";
    char arg2[] = "3";
    char* arguments[] = {arg0, arg1, arg2, nullptr};
    // Soft and hard limits are equal, so an unprivileged worker cannot raise its own limit. For
    // example, 1024 MB gives 1073741824 bytes.
    const rlimit memory{memoryMB * 1024 * 1024, memoryMB * 1024 * 1024};

    const pid_t pid = ::fork();
    if (pid < 0) {
        error = std::string("cannot start a worker: ") + std::strerror(errno);
        ::close(pair[0]);
        ::close(pair[1]);
        return std::nullopt;
    }
    // In the child, dup2 onto the same number would leave close-on-exec set, so when the end
    // already is 3 only that flag is cleared. Exit status 127 marks any failure before the program
    // restarts.
    if (pid == 0) {
        // The child: descriptor 3 is its line to the front.
        if (pair[1] == 3 ? ::fcntl(3, F_SETFD, 0) < 0 : ::dup2(pair[1], 3) < 0) ::_exit(127);
        // Nothing of the front (its listening socket, other sessions' connections) goes along.
        ::close_range(4, ~0U, 0);
        ::setrlimit(RLIMIT_AS, &memory);
        ::setpgid(0, 0);
        ::execve(self, arguments, environment.data());
        ::_exit(127);
    }
    ::close(pair[1]);
    // The child's end was closed above, so the front's end is the only link left to the worker.
    return SpawnedWorker{pid, pair[0]};
}

}  // namespace web
