/*
 * Runs the TCP listener. It binds in the constructor, and after Start it accepts connections in a
 * loop, re-arming after each one. Each accepted socket gets its own strand, must take a connection
 * slot (per address and in total) and is then wrapped in a Connection; refusals and failures are
 * reported through their own reporters. When the listener itself starves, accepting pauses with a
 * doubling delay. Weak references to live connections let Stop close the acceptor and stop them
 * all.
 */
#include "server/daemon/AppServer.h"

#include "server/daemon/Connection.h"
#include "server/daemon/ServerContext.h"
#include "server/daemon/ServerTls.h"
#include "server/storage/ServerConfig.h"

#include <asio/ip/address.hpp>
#include <asio/post.hpp>
#include <asio/strand.hpp>

#include <openssl/ssl.h>

#include <algorithm>
#include <cerrno>

namespace server {

namespace {

// A failing accept (descriptors or memory run out) is tried again after a pause that grows from
// the first to the longest, so the loop does not spin while the condition lasts.
constexpr auto kFirstAcceptPause = std::chrono::milliseconds(100);
// The pause doubles from the first value and is capped at this one.
constexpr auto kLongestAcceptPause = std::chrono::milliseconds(1000);

// Errors of the listener itself, not of the one connection that was being accepted.
bool ListenerStarved(const asio::error_code& error) {
    // ENFILE means the system-wide table of open files is full, and it is checked by its raw
    // value.
    return error == asio::error::no_descriptors || error == asio::error::no_buffer_space ||
           error == asio::error::no_memory || error.value() == ENFILE;
}

}  // namespace

// Each kind of event has its own reporter, built with the configured repeat interval.
AppServer::AppServer(ServerContext& context, asio::io_context& io, asio::ssl::context& tls)
    : context_(context),
      io_(io),
      tls_(tls),
      acceptor_(io),
      acceptPause_(io),
      refusedForAddress_(context.log, context.config.logRepeatInterval),
      refusedInAll_(context.log, context.config.logRepeatInterval),
      acceptFailed_(context.log, context.config.logRepeatInterval) {
    const asio::ip::tcp::endpoint endpoint(asio::ip::make_address(context.config.listenAddress),
                                           static_cast<unsigned short>(context.config.port));
    acceptor_.open(endpoint.protocol());
    // reuse_address lets a restarted server bind while earlier sockets on the port are still in
    // TIME_WAIT.
    acceptor_.set_option(asio::ip::tcp::acceptor::reuse_address(true));
    acceptor_.bind(endpoint);
    // These throwing asio overloads make the constructor throw when the address cannot be bound or
    // listened on.
    acceptor_.listen();
}

unsigned short AppServer::Port() const {
    // The port comes from the bound socket, so when the configured port is 0 this gives the one
    // the system chose.
    return acceptor_.local_endpoint().port();
}

void AppServer::Start() {
    Accept();
}

void AppServer::Accept() {
    // Each connection gets a strand of its own, so its handlers never run at the same time.
    acceptor_.async_accept(
        asio::make_strand(io_), [this](const asio::error_code& error, asio::ip::tcp::socket socket) {
            // A closed acceptor, whether aborted or not, ends the loop without re-arming.
            if (error == asio::error::operation_aborted || !acceptor_.is_open()) return;
            // No Accept is started here; PauseAccepting re-arms once its timer expires.
            if (error && ListenerStarved(error)) return PauseAccepting(error);
            // Any other outcome resets the back-off, so the next starvation starts again at the
            // first pause.
            acceptPauseNow_ = kFirstAcceptPause;
            // A client that resets its connection before it is accepted can cause this at will.
            if (error) acceptFailed_.Happened("accepting a connection failed: " + error.message());
            if (!error) Admit(std::move(socket));
            // The next accept is armed whether or not this connection was admitted.
            Accept();
        });
}

void AppServer::PauseAccepting(const asio::error_code& error) {
    // The log names the pause about to be waited, which is then doubled for next time.
    acceptFailed_.Happened("accepting a connection failed: " + error.message() + "; trying again in " +
                           std::to_string(acceptPauseNow_.count()) + " ms");
    acceptPause_.expires_after(acceptPauseNow_);
    // Successive pauses run 100, 200, 400, 800, 1000, 1000 ms and so on.
    acceptPauseNow_ = std::min(acceptPauseNow_ * 2, std::chrono::milliseconds(kLongestAcceptPause));
    acceptPause_.async_wait([this](const asio::error_code& cancelled) {
        // Stop's cancel completes the wait with an error, so no new accept is started.
        if (!cancelled && acceptor_.is_open()) Accept();
    });
}

void AppServer::Admit(asio::ip::tcp::socket socket) {
    asio::error_code error;
    // The non-throwing overload is used because the peer may already have disconnected.
    const auto peer = socket.remote_endpoint(error);
    if (error) return;  // gone already
    const std::string address = AddressKey(peer.address());
    ConnectionSlot slot;
    // On success Take fills slot, which is then moved into the Connection.
    switch (context_.slots.Take(address, slot)) {
        case ConnectionSlots::Full::InAll:
            socket.close(error);
            return refusedInAll_.Happened("refused a connection from " + address + ": " +
                                          std::to_string(context_.config.maxConnections) +
                                          " connections are open (MaxConnections)");
        case ConnectionSlots::Full::ForAddress:
            socket.close(error);
            return refusedForAddress_.Happened("refused a connection from " + address + ": it has " +
                                               std::to_string(context_.config.maxConnectionsPerAddress) +
                                               " connections open (MaxConnectionsPerAddress)");
        case ConnectionSlots::Full::No:
            break;
    }
    // Option errors are ignored, and the same error variable is overwritten by the next call.
    socket.set_option(asio::ip::tcp::no_delay(true), error);
    // Keep-alive probes find a client whose machine vanished without closing.
    socket.set_option(asio::socket_base::keep_alive(true), error);
    auto connection =
        std::make_shared<Connection>(Connection::Stream(std::move(socket), tls_), context_, std::move(slot));
    {
        // connections_ is also read by the handler that Stop posts, so both sides lock.
        const std::lock_guard lock(mutex_);
        // Expired entries are pruned on every admission, so the list does not grow with finished
        // connections.
        std::erase_if(connections_, [](const std::weak_ptr<Connection>& c) { return c.expired(); });
        connections_.push_back(connection);
    }
    // Started after registration, so a Stop that runs later reaches this connection.
    connection->Start();
}

void AppServer::Stop() {
    // Stop returns at once, and the closing runs later on the acceptor's executor.
    asio::post(acceptor_.get_executor(), [this] {
        asio::error_code ignored;
        // Closing the acceptor completes a pending accept with operation_aborted, which ends the
        // loop.
        acceptor_.close(ignored);
        // Cancels a pending pause so that its handler does not start a new accept.
        acceptPause_.cancel();
        const std::lock_guard lock(mutex_);
        for (const auto& weak : connections_)
            if (const auto connection = weak.lock()) connection->Stop();
    });
}

// Builds a TLS server context whose certificate and key are set by ConfigureServerTls through the
// OpenSSL handle.
asio::ssl::context MakeServerTls(const std::string& certificateFile, const std::string& privateKeyFile) {
    asio::ssl::context tls(asio::ssl::context::tls_server);
    ConfigureServerTls(tls.native_handle(), certificateFile, privateKeyFile);
    return tls;
}

}  // namespace server
