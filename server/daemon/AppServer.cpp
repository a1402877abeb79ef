#include "server/daemon/AppServer.h"

#include "server/daemon/Connection.h"
#include "server/daemon/ServerContext.h"
#include "server/storage/ServerConfig.h"

#include <asio/ip/address.hpp>
#include <asio/post.hpp>
#include <asio/strand.hpp>

#include <algorithm>

namespace server {

AppServer::AppServer(ServerContext& context, asio::io_context& io, asio::ssl::context& tls)
    : context_(context), io_(io), tls_(tls), acceptor_(io) {
    const asio::ip::tcp::endpoint endpoint(asio::ip::make_address(context.config.listenAddress),
                                           static_cast<unsigned short>(context.config.port));
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(asio::ip::tcp::acceptor::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen();
}

unsigned short AppServer::Port() const {
    return acceptor_.local_endpoint().port();
}

void AppServer::Start() {
    Accept();
}

void AppServer::Accept() {
    // Each connection gets a strand of its own, so its handlers never run at the same time.
    acceptor_.async_accept(asio::make_strand(io_), [this](const asio::error_code& error,
                                                          asio::ip::tcp::socket socket) {
        if (error == asio::error::operation_aborted || !acceptor_.is_open()) return;
        if (!error) {
            socket.set_option(asio::ip::tcp::no_delay(true));
            // Keep-alive probes find a client whose machine vanished without closing.
            socket.set_option(asio::socket_base::keep_alive(true));
            auto connection =
                std::make_shared<Connection>(Connection::Stream(std::move(socket), tls_), context_);
            {
                const std::lock_guard lock(mutex_);
                std::erase_if(connections_, [](const std::weak_ptr<Connection>& c) { return c.expired(); });
                connections_.push_back(connection);
            }
            connection->Start();
        } else {
            context_.log.Write(0, "", "accepting a connection failed: " + error.message());
        }
        Accept();
    });
}

void AppServer::Stop() {
    asio::post(acceptor_.get_executor(), [this] {
        asio::error_code ignored;
        acceptor_.close(ignored);
        const std::lock_guard lock(mutex_);
        for (const auto& weak : connections_)
            if (const auto connection = weak.lock()) connection->Stop();
    });
}

asio::ssl::context MakeServerTls(const std::string& certificateFile, const std::string& privateKeyFile) {
    if (certificateFile.empty() || privateKeyFile.empty())
        throw EServerConfigError(
            "DirivoS.ini names no Certificate and PrivateKey in section AppServer; qvtool demo-init makes a "
            "pair for a demo");
    asio::ssl::context tls(asio::ssl::context::tls_server);
    tls.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                    asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                    asio::ssl::context::no_tlsv1_1 | asio::ssl::context::single_dh_use);
    asio::error_code error;
    tls.use_certificate_chain_file(certificateFile, error);
    if (error)
        throw EServerConfigError("the certificate " + certificateFile +
                                 " cannot be used: " + error.message());
    tls.use_private_key_file(privateKeyFile, asio::ssl::context::pem, error);
    if (error)
        throw EServerConfigError("the private key " + privateKeyFile + " cannot be used: " + error.message());
    return tls;
}

}  // namespace server
