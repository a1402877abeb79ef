#pragma once
// One client connection of the daemon, which is one session: TLS handshake, then a login as the
// first message, then calls on the one server object the login named, one at a time, each answered
// before the next is read. A connection that has not logged in within the login timeout, one idle
// past the configured time, or one that sends a frame that is too large, malformed, decodes past
// the limits, or a call before its login, is closed. The login's password is checked only when the
// throttle admits it, and among the few checks that run at once. All of its handlers run on its own
// strand; calls and password checks run on the shared worker threads.

#include "platform/automation/Dispatch.h"
#include "platform/wire/Messages.h"
#include "server/daemon/ConnectionSlots.h"

#include <asio/ip/tcp.hpp>
#include <asio/ssl/stream.hpp>
#include <asio/steady_timer.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace server {

struct ServerContext;

class Connection : public std::enable_shared_from_this<Connection> {
  public:
    using Stream = asio::ssl::stream<asio::ip::tcp::socket>;

    /// `slot` counts the connection until it closes.
    Connection(Stream stream, ServerContext& context, ConnectionSlot slot);
    ~Connection();

    /// Starts the handshake.
    void Start();
    /// Ends the connection as soon as it is not running a call: at once when it waits for the
    /// client, after the answer of the call in flight otherwise.
    void Stop();

  private:
    enum class State { Handshake, Waiting, Reading, Busy, Closed };

    void ReadHeader();
    void ReadPayload(size_t length);
    void Handle(const std::string& payload);
    void Login(platform::wire::LoginRequest login);
    /// On a worker: the throttle's admission, the password check and the server object.
    platform::wire::LoginReply CheckLogin(const platform::wire::LoginRequest& login,
                                          platform::DispatchPtr& object, std::string& user);
    void AnswerLogin(platform::wire::LoginReply reply, platform::DispatchPtr object, std::string user);
    void Call(platform::wire::CallRequest call);
    /// Writes a frame, then reads the next request; closes instead, naming why, when `closeAfter`
    /// is not empty.
    void Send(std::string payload, std::string closeAfter);
    /// Refuses the request: an error answer naming why, then the connection closes.
    void Refuse(const std::string& why);
    void Close(const std::string& why);
    /// Closes the connection, naming why, unless the timer is armed again or disarmed first.
    void ArmTimer(std::chrono::steady_clock::duration after, const char* why);
    void DisarmTimer();
    void Log(const std::string& event);
    size_t FrameLimit() const;

    Stream stream_;
    asio::steady_timer timer_;
    uint64_t timerGeneration_ = 0;
    asio::steady_timer loginTimer_;
    ServerContext& context_;
    uint64_t number_;
    std::string peer_;
    ConnectionSlot slot_;
    State state_ = State::Handshake;
    /// state_ == Closed, for a password check waiting on another thread.
    std::atomic<bool> closed_{false};
    bool stopping_ = false;
    std::string header_;
    std::string payload_;
    std::string user_;
    platform::DispatchPtr object_;
};

}  // namespace server
