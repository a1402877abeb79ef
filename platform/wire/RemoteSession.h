#pragma once
// The client's end of one connection to appserverd: TCP to one server, TLS with the server's
// certificate checked against the trusted file and the server's name, the login, then calls, each
// written as one frame and answered by one. Every wait is bounded: a server that does not answer in
// time counts as lost. Used from one thread at a time.

#include "platform/core/Exceptions.h"
#include "platform/wire/Messages.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace platform::wire {

/// No connection to the server could be made, or it broke during a call. The code is a socket
/// error number (10061: refused or unreachable, 10060: timed out, 10054: lost); the message names
/// the server and what failed, and a RemoteObject puts "Socket error N:" before it.
using EConnectionLost = CodedException<"ESocketConnectionError">;
/// The server refused the login; the message says why, the code is the LoginRefusal (0 when the
/// daemon gave none).
using ELoginRefused = CodedException<"ELoginRefused">;

inline constexpr int kSocketRefused = 10061;
inline constexpr int kSocketTimedOut = 10060;
inline constexpr int kSocketLost = 10054;

struct ServerEndpoint {
    std::string host;
    int port = 211;
};

struct Credentials {
    std::string user;  ///< UTF-8
    std::string password;
};

/// A refused login, as a client words it for its user.
struct RefusedLogin {
    ServerEndpoint server;
    std::string user;  ///< UTF-8, as the login sent it
    std::string serverObject;
    LoginRefusal reason = LoginRefusal::None;
    /// The daemon's own English text (UTF-8), for a reason the client has no words for.
    std::string serverText;
};

/// "The application server at HOST:PORT refused the login of "USER": <the daemon's text>" (ANSI).
std::string RefusalInEnglish(const RefusedLogin& refusal);

struct ConnectionSettings {
    /// PEM file of the certificate(s) to trust; empty: the system's trusted authorities.
    std::string trustedCertificates;
    std::chrono::milliseconds connectTimeout{5000};
    /// The longest a call may take, from sending it to its whole answer.
    std::chrono::milliseconds callTimeout{600'000};
    /// The largest answer accepted.
    size_t maxAnswerBytes = size_t{1} << 30;
    /// The message of ELoginRefused (ANSI), in the user's language; RefusalInEnglish when unset.
    std::function<std::string(const RefusedLogin&)> refusalText;
};

class RemoteSession {
  public:
    /// Connects, checks the server's certificate and logs in to `serverObject`. EConnectionLost
    /// when the server cannot be reached or fails the certificate check; ELoginRefused when it
    /// refuses the login.
    static std::unique_ptr<RemoteSession> Open(const ServerEndpoint& server, const Credentials& credentials,
                                               const std::string& serverObject,
                                               const ConnectionSettings& settings);
    ~RemoteSession();
    RemoteSession(const RemoteSession&) = delete;
    RemoteSession& operator=(const RemoteSession&) = delete;

    /// Sends a call and waits for its answer; EConnectionLost when the connection breaks or the
    /// answer does not come in time (the session is then unusable).
    CallReply Call(const CallRequest& call);

    const ServerEndpoint& Server() const { return server_; }
    /// What the login answered: the daemon's instance and its idle time.
    const LoginReply& Login() const { return login_; }
    /// Whether the daemon has probably closed the connection for idleness by now.
    bool ProbablyIdledOut() const;

  private:
    class Channel;
    RemoteSession(ServerEndpoint server, std::unique_ptr<Channel> channel);

    ServerEndpoint server_;
    std::unique_ptr<Channel> channel_;
    LoginReply login_;
    std::chrono::steady_clock::time_point lastUse_;
};

}  // namespace platform::wire
