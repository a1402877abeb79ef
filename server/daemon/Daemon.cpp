/*
 * Parses the command line, then prepares the process: it ignores SIGPIPE, sets a strict umask and
 * raises the descriptor limit. Next it loads the configuration, applies the overrides, builds TLS
 * and opens the backend. It checks the system database, binds and starts the listener, writes the
 * port file if asked, and runs the I/O context on several threads. A signal calls AppServer::Stop.
 * Once the I/O context runs out of work, RunDaemon joins the I/O threads and then the workers.
 */
#include "server/daemon/Daemon.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FileIo.h"
#include "server/daemon/AppServer.h"
#include "server/daemon/ServerContext.h"
#include "server/schema/StandardBackend.h"
#include "server/storage/Backend.h"

#include <asio/signal_set.hpp>

#include <sys/resource.h>
#include <sys/stat.h>

#include <charconv>
#include <csignal>
#include <optional>
#include <thread>

namespace server {
namespace {

// The I/O threads only move bytes and run TLS; calls run on the workers.
constexpr int kIoThreads = 2;

struct Overrides {
    std::optional<std::string> listen;
    std::optional<int> port;
    std::string portFile;
};

std::optional<Overrides> ParseArguments(const std::vector<std::string>& args, std::ostream& log) {
    Overrides overrides;
    for (size_t i = 0; i < args.size(); ++i) {
        // An option given last with no value fails this test and falls through to the
        // unknown-argument error.
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--listen" && hasValue) {
            overrides.listen = args[++i];
        } else if (args[i] == "--port" && hasValue) {
            int port = -1;
            const std::string& text = args[++i];
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
            // The whole text must be a number from 0 to 65535. For example, "80x" fails the end
            // check and "-1" fails the range; 0 is accepted and means any free port.
            if (error != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535) {
                log << "appserverd: --port needs a port number, not \"" << text << "\"\n";
                return std::nullopt;
            }
            overrides.port = port;
        } else if (args[i] == "--port-file" && hasValue) {
            overrides.portFile = args[++i];
        } else {
            log << "appserverd: unknown argument \"" << args[i] << "\"\n"
                << "usage: appserverd [--listen ADDRESS] [--port N] [--port-file FILE]\n";
            return std::nullopt;
        }
    }
    return overrides;
}

// Every connection and database file takes a descriptor; the soft limit is often far below what the
// system allows the process. The number, for the log.
rlim_t RaiseDescriptorLimit() {
    rlimit limit{};
    // When the limit cannot be read, 0 is reported in the log.
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
    if (limit.rlim_cur < limit.rlim_max) {
        // The soft limit is raised to the hard limit. Reading the limit again reports what is
        // really in force, even when setrlimit failed.
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        ::getrlimit(RLIMIT_NOFILE, &limit);
    }
    return limit.rlim_cur;
}

}  // namespace

int RunDaemon(const std::vector<std::string>& args, std::ostream& log) {
    const auto overrides = ParseArguments(args, log);
    // Exit status 2 marks a bad command line; failures during startup return 1 below.
    if (!overrides) return 2;
    // A client that vanishes mid-answer must not end the daemon.
    std::signal(SIGPIPE, SIG_IGN);
    // What the daemon creates (SQLite's journals follow their database's mode) is its own alone.
    ::umask(077);
    const rlim_t descriptors = RaiseDescriptorLimit();
    try {
        const ServerConfig serverConfig = LoadServerConfig();
        DaemonConfig config = LoadDaemonConfig(serverConfig);
        // Command-line values override what the configuration file says.
        if (overrides->listen) config.listenAddress = *overrides->listen;
        if (overrides->port) config.port = *overrides->port;
        asio::ssl::context tls = MakeServerTls(config.certificateFile, config.privateKeyFile);
        std::shared_ptr<Backend> backend = OpenConfiguredBackend(serverConfig);
        // The system database must open now: a daemon that cannot log anybody in should not start.
        backend->OpenSystem();

        ServerContext context(std::move(backend), config, log);
        asio::io_context io;
        // Binding happens here; a port that cannot be had throws std::system_error, which leads to
        // exit status 1.
        AppServer server(context, io, tls);
        asio::signal_set signals(io, SIGTERM, SIGINT);
        signals.async_wait([&](const asio::error_code& error, int signal) {
            // A cancelled wait (the signal set destroyed) does not stop the server.
            if (error) return;
            context.log.Write(0, "",
                              std::string("stopping on ") + (signal == SIGTERM ? "SIGTERM" : "SIGINT") +
                                  ": answering the calls in flight");
            server.Stop();
        });
        server.Start();
        const std::string where = config.listenAddress + ":" + std::to_string(server.Port());
        // Written only after Start, so a script that reads the port finds the daemon accepting
        // connections.
        if (!overrides->portFile.empty() &&
            !platform::WriteFileAtomically(overrides->portFile, std::to_string(server.Port()) + "\n"))
            throw platform::Exception("cannot write the port file " + overrides->portFile);
        context.log.Write(0, "",
                          "listening on " + where + " (" + serverConfig.databaseType + ", instance " +
                              context.instance + ", " + std::to_string(descriptors) + " descriptors)");

        std::vector<std::thread> threads;
        // The loop starts at 1 because this thread also runs the I/O context; with kIoThreads at
        // 2, one extra thread is started.
        for (int i = 1; i < kIoThreads; ++i) threads.emplace_back([&io] { io.run(); });
        io.run();
        for (std::thread& thread : threads) thread.join();
        // The workers are joined only after every I/O thread has returned.
        context.workers.join();
        context.log.Write(0, "", "stopped");
        return 0;
    } catch (const platform::Exception& failure) {
        log << "appserverd: " << failure.Message() << "\n";
    } catch (const std::system_error& failure) {
        log << "appserverd: " << failure.what() << "\n";
    }
    return 1;
}

}  // namespace server
