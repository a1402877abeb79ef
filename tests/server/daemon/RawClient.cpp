/*
 * A TLS client of the daemon that writes raw bytes and reads raw frames, for driving the daemon
 * with requests the real transport would never send. The constructor binds to a chosen loopback
 * source address, optionally pins one TLS version and a TLS 1.2 suite list, connects and finishes
 * the handshake, so a refused handshake throws from the constructor itself. Write and ReadFrame
 * block. ReadUntilClosed runs the private io_context against a deadline.
 */
#include "tests/server/daemon/RawClient.h"

#include "platform/wire/Frame.h"

#include <functional>
#include <optional>
#include <stdexcept>

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/ssl/stream.hpp>
#include <asio/write.hpp>

namespace daemontest {

struct RawClient::Impl {
    asio::io_context io;
    asio::ssl::context tls{asio::ssl::context::tls_client};
    std::optional<asio::ssl::stream<asio::ip::tcp::socket>> stream;
};

// Setting both the minimum and the maximum to tlsVersion allows that one version only; 0 keeps the
// library's defaults.
RawClient::RawClient(int port, const RawConnection& how) : impl_(std::make_unique<Impl>()) {
    SSL_CTX* context = impl_->tls.native_handle();
    if (how.tlsVersion != 0) {
        SSL_CTX_set_min_proto_version(context, how.tlsVersion);
        SSL_CTX_set_max_proto_version(context, how.tlsVersion);
    }
    // SSL_CTX_set_cipher_list returns 1 only if at least one named suite is usable, and it governs
    // TLS 1.2 and below, not TLS 1.3.
    if (!how.tls12Suites.empty() && SSL_CTX_set_cipher_list(context, how.tls12Suites.c_str()) != 1)
        throw std::runtime_error("the TLS library knows none of " + how.tls12Suites);
    // The context's settings reach only streams made after them.
    impl_->stream.emplace(impl_->io, impl_->tls);
    auto& stream = *impl_->stream;
    // The daemon's certificate is not verified, so the handshake proceeds with whatever
    // certificate it presents.
    stream.set_verify_mode(asio::ssl::verify_none);
    auto& socket = stream.lowest_layer();
    socket.open(asio::ip::tcp::v4());
    // Binding before connecting gives the connection the source address the daemon counts
    // per-address limits by; port 0 lets the system choose.
    socket.bind(asio::ip::tcp::endpoint(asio::ip::make_address(how.from), 0));
    socket.connect(
        asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
    // The throwing overload reports a refused handshake as asio::system_error, which the TLS suite
    // test catches to mean "not accepted".
    stream.handshake(asio::ssl::stream_base::client);
}

RawClient::~RawClient() = default;

void RawClient::Write(const std::string& bytes) {
    asio::write(*impl_->stream, asio::buffer(bytes));
}

std::string RawClient::ReadFrame() {
    std::string header(platform::wire::kFrameHeaderBytes, '\0');
    asio::read(*impl_->stream, asio::buffer(header));
    std::string payload(platform::wire::FramePayloadLength(header, 1 << 30), '\0');
    asio::read(*impl_->stream, asio::buffer(payload));
    return payload;
}

// The chained reads append every byte until an error ends the stream. If patience runs out first,
// closing the socket makes the pending read complete, and run() drains it before return, because
// the handlers hold buffer and received by reference.
std::string RawClient::ReadUntilClosed(bool& closed, std::chrono::milliseconds patience) {
    std::string received;
    char buffer[4096];
    closed = false;
    bool done = false;
    std::function<void()> readMore = [&] {
        impl_->stream->async_read_some(asio::buffer(buffer), [&](const asio::error_code& error, size_t size) {
            received.append(buffer, size);
            if (error) {
                closed = true;
                done = true;
                return;
            }
            readMore();
        });
    };
    readMore();
    // An io_context that ran out of work stays stopped until restarted, so a second call would
    // otherwise return at once.
    impl_->io.restart();
    impl_->io.run_for(patience);
    if (!done) {
        asio::error_code ignored;
        impl_->stream->lowest_layer().close(ignored);
        impl_->io.restart();
        impl_->io.run();
    }
    return received;
}

void RawClient::Abandon() {
    asio::error_code ignored;
    impl_->stream->lowest_layer().close(ignored);
}

}  // namespace daemontest
