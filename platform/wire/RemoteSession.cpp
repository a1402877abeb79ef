/*
 * Implements one client connection. Channel owns the io_context, the TLS context and the stream,
 * and runs each asynchronous step to its end under a deadline through Await. Resolve, connect,
 * handshake and each call-and-answer exchange therefore either finish or raise EConnectionLost.
 * Open connects a Channel and sends the login as its first exchange before a RemoteSession exists.
 * Call then exchanges one frame per request with the Channel's copied settings, and lastUse_, set
 * after each answer, feeds ProbablyIdledOut.
 */
#include "platform/wire/RemoteSession.h"

#include "platform/core/CodePage.h"
#include "platform/wire/Frame.h"
#include "platform/wire/VariantCodec.h"

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/ssl/host_name_verification.hpp>
#include <asio/ssl/stream.hpp>
#include <asio/write.hpp>

namespace platform::wire {
namespace {

// Reconnect this long before the daemon's idle time runs out, rather than meet a closed connection.
constexpr auto kIdleMargin = std::chrono::seconds(5);

std::string Where(const ServerEndpoint& server) {
    return server.host + ":" + std::to_string(server.port);
}

}  // namespace

// The text is put together in UTF-8, since the user name and the daemon's text are UTF-8, and
// converted to ANSI as a whole.
std::string RefusalInEnglish(const RefusedLogin& refusal) {
    return Utf8ToAnsi("The application server at " + Where(refusal.server) + " refused the login of \"" +
                      refusal.user + "\": " + refusal.serverText);
}

/// A TLS stream with waits that end after a time limit.
class RemoteSession::Channel {
  public:
    Channel(const ServerEndpoint& server, const ConnectionSettings& settings)
        : server_(server), settings_(settings), tls_(asio::ssl::context::tls_client), stream_(io_, tls_) {
        tls_.set_options(asio::ssl::context::no_sslv2 | asio::ssl::context::no_sslv3 |
                         asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
        asio::error_code error;
        // An empty trustedCertificates uses the system's default authorities. A file that cannot
        // be read fails before any connection is tried, with the refused code.
        if (settings.trustedCertificates.empty())
            tls_.set_default_verify_paths(error);
        else
            tls_.load_verify_file(settings.trustedCertificates, error);
        if (error)
            throw EConnectionLost("the trusted certificates " + settings.trustedCertificates +
                                      " cannot be read: " + error.message(),
                                  kSocketRefused);
        // The peer's certificate chain must verify and its certificate must match server.host.
        stream_.set_verify_mode(asio::ssl::verify_peer);
        stream_.set_verify_callback(asio::ssl::host_name_verification(server.host));
        // The server's name in the handshake, for servers that hold certificates of several names.
        SSL_set_tlsext_host_name(stream_.native_handle(), server.host.c_str());
    }

    void Connect() {
        asio::ip::tcp::resolver resolver(io_);
        asio::error_code error;
        asio::ip::tcp::resolver::results_type endpoints;
        // done and error are shared by reference with each completion handler and reset before the
        // next step. Await runs the I/O until done turns true.
        bool done = false;
        resolver.async_resolve(server_.host, std::to_string(server_.port),
                               [&](const asio::error_code& e, asio::ip::tcp::resolver::results_type results) {
                                   error = e, endpoints = std::move(results), done = true;
                               });
        Await(done, settings_.connectTimeout, "finding the server");
        // A step that ran out of time has already raised 10060 inside Await. Only a step that
        // completed with an error reaches Fail, which raises 10061.
        Fail(error, kSocketRefused, "finding the server");
        done = false;
        asio::async_connect(
            stream_.lowest_layer(), endpoints,
            [&](const asio::error_code& e, const asio::ip::tcp::endpoint&) { error = e, done = true; });
        Await(done, settings_.connectTimeout, "connecting");
        Fail(error, kSocketRefused, "connecting");
        // No delay sends each small frame at once instead of holding it back.
        stream_.lowest_layer().set_option(asio::ip::tcp::no_delay(true));
        stream_.lowest_layer().set_option(asio::socket_base::keep_alive(true));
        done = false;
        stream_.async_handshake(asio::ssl::stream_base::client,
                                [&](const asio::error_code& e) { error = e, done = true; });
        Await(done, settings_.connectTimeout, "the TLS handshake");
        Fail(error, kSocketRefused, "the TLS handshake (is the certificate trusted?)");
    }

    /// Writes one frame and reads the answer frame.
    std::string Exchange(const std::string& payload, std::chrono::milliseconds timeout, size_t limit) {
        const std::string frame = Framed(payload);
        std::string header(kFrameHeaderBytes, '\0');
        std::string answer;
        asio::error_code error;
        bool done = false;
        std::string refusal;
        // The write, the header read and the payload read are chained in their handlers, so one
        // Await and one time limit cover the whole call, from sending to the last answer byte.
        asio::async_write(stream_, asio::buffer(frame), [&](const asio::error_code& e, size_t) {
            if (e) {
                error = e;
                done = true;
                return;
            }
            asio::async_read(stream_, asio::buffer(header), [&](const asio::error_code& e2, size_t) {
                if (e2) {
                    error = e2;
                    done = true;
                    return;
                }
                size_t length = 0;
                try {
                    // An announced length above `limit` is refused before the answer buffer is
                    // sized for it.
                    length = FramePayloadLength(header, limit);
                } catch (const EWireError& tooLong) {
                    // Kept rather than thrown from inside the handler, then raised after the wait
                    // as EConnectionLost naming the server, which RemoteObject handles as a break.
                    refusal = tooLong.Message();
                    done = true;
                    return;
                }
                answer.assign(length, '\0');
                asio::async_read(stream_, asio::buffer(answer),
                                 [&](const asio::error_code& e3, size_t) { error = e3, done = true; });
            });
        });
        Await(done, timeout, "waiting for the answer");
        Fail(error, kSocketLost, "the connection");
        if (!refusal.empty()) throw EConnectionLost(Where(server_) + ": " + refusal, kSocketLost);
        return answer;
    }

  private:
    // Runs the I/O until `done`; past the time limit the socket closes and the wait raises.
    void Await(bool& done, std::chrono::milliseconds timeout, const char* what) {
        // restart is needed because the context stops once it runs out of work, and a stopped
        // context runs nothing.
        io_.restart();
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done && std::chrono::steady_clock::now() < deadline && !io_.stopped())
            io_.run_one_until(deadline);
        if (done) return;
        asio::error_code ignored;
        // Closing the socket makes pending operations complete with an error. Running them to the
        // end before throwing lets handlers that hold references to the caller's locals finish
        // while those locals still exist.
        stream_.lowest_layer().close(ignored);
        io_.restart();
        io_.run();
        throw EConnectionLost(Where(server_) + " did not answer in time (" + what + ")", kSocketTimedOut);
    }

    void Fail(const asio::error_code& error, int code, const char* what) const {
        if (!error) return;
        throw EConnectionLost(Where(server_) + " " + what + ": " + error.message(), code);
    }

    ServerEndpoint server_;
    ConnectionSettings settings_;
    asio::io_context io_;
    asio::ssl::context tls_;
    asio::ssl::stream<asio::ip::tcp::socket> stream_;

    friend class RemoteSession;
};

RemoteSession::RemoteSession(ServerEndpoint server, std::unique_ptr<Channel> channel)
    : server_(std::move(server)), channel_(std::move(channel)), lastUse_(std::chrono::steady_clock::now()) {}

RemoteSession::~RemoteSession() = default;

std::unique_ptr<RemoteSession> RemoteSession::Open(const ServerEndpoint& server,
                                                   const Credentials& credentials,
                                                   const std::string& serverObject,
                                                   const ConnectionSettings& settings) {
    auto channel = std::make_unique<Channel>(server, settings);
    channel->Connect();
    const std::string answer =
        channel->Exchange(EncodeRequest(LoginRequest{credentials.user, credentials.password, serverObject}),
                          settings.callTimeout, settings.maxAnswerBytes);
    LoginReply login;
    try {
        // The answer is decoded as a LoginReply first. One that is not a login reply is decoded as
        // a call reply to get the daemon's error message.
        login = DecodeLoginReply(answer);
    } catch (const EWireError&) {
        // The daemon answers a request it refuses with an error answer instead.
        const CallReply refusal = DecodeCallReply(answer);
        throw ELoginRefused(Utf8ToAnsi("The application server at " + Where(server) +
                                       " refused the login: " + refusal.errorMessage),
                            static_cast<int>(LoginRefusal::None));
    }
    if (!login.accepted) {
        const RefusedLogin refusal{server, credentials.user, serverObject, login.reason, login.message};
        // The code is the daemon's reason, and the message comes from refusalText when the client
        // set one.
        throw ELoginRefused(settings.refusalText ? settings.refusalText(refusal) : RefusalInEnglish(refusal),
                            static_cast<int>(login.reason));
    }
    // Uses new because make_unique cannot reach the private constructor. The login is stored only
    // once it was accepted.
    std::unique_ptr<RemoteSession> session(new RemoteSession(server, std::move(channel)));
    session->login_ = std::move(login);
    return session;
}

bool RemoteSession::ProbablyIdledOut() const {
    // An idleSeconds of 0 means no idle limit. Otherwise the session counts as idle kIdleMargin
    // early: with 60 seconds, 55 seconds after the last answer. A limit under 5 seconds makes the
    // session count as idle at once.
    return login_.idleSeconds > 0 && std::chrono::steady_clock::now() - lastUse_ >
                                         std::chrono::seconds(login_.idleSeconds) - kIdleMargin;
}

CallReply RemoteSession::Call(const CallRequest& call) {
    const ConnectionSettings& settings = channel_->settings_;
    const std::string answer =
        channel_->Exchange(EncodeRequest(call), settings.callTimeout, settings.maxAnswerBytes);
    // Set only after a whole answer came, so a call that broke does not count as use.
    lastUse_ = std::chrono::steady_clock::now();
    try {
        return DecodeCallReply(answer);
    } catch (const EWireError& malformed) {
        // A malformed answer is raised as a lost connection with code 10054, so RemoteObject
        // handles it as a break.
        throw EConnectionLost(Where(server_) + " answered something malformed: " + malformed.Message(),
                              kSocketLost);
    }
}

}  // namespace platform::wire
