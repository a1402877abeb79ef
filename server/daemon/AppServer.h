#pragma once
// The daemon's listener: accepts TLS connections on the configured address and port and gives each
// a Connection, as long as the connection limits allow (one past them is closed at once). When
// accepting fails for want of descriptors or memory, the listener pauses (100 ms, doubling up to a
// second) instead of spinning. Stop closes the listener and asks every connection to end once its
// call in flight is answered; the I/O context then runs out of work and the daemon ends.

#include "server/daemon/ServerLog.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ssl/context.hpp>
#include <asio/steady_timer.hpp>

#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

namespace server {

class Connection;
struct ServerContext;

class AppServer {
  public:
    /// Binds the listening socket now: raises std::system_error when the address or port cannot be
    /// had.
    AppServer(ServerContext& context, asio::io_context& io, asio::ssl::context& tls);

    /// The port listened on (the one the system chose when the configured port is 0).
    unsigned short Port() const;
    void Start();
    void Stop();

  private:
    void Accept();
    void PauseAccepting(const asio::error_code& error);
    /// A new connection, or its refusal when a connection limit is reached.
    void Admit(asio::ip::tcp::socket socket);

    ServerContext& context_;
    asio::io_context& io_;
    asio::ssl::context& tls_;
    asio::ip::tcp::acceptor acceptor_;
    asio::steady_timer acceptPause_;
    std::chrono::milliseconds acceptPauseNow_{100};
    RepeatedEvent refusedForAddress_;
    RepeatedEvent refusedInAll_;
    RepeatedEvent acceptFailed_;
    std::mutex mutex_;
    std::vector<std::weak_ptr<Connection>> connections_;
};

/// The server side of TLS from the configured certificate and key (ConfigureServerTls).
asio::ssl::context MakeServerTls(const std::string& certificateFile, const std::string& privateKeyFile);

}  // namespace server
