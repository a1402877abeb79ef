#pragma once
// One client connection of the daemon, which is one session: TLS handshake, then a login as the
// first message, then calls on the one server object the login named, one at a time, each answered
// before the next is read. A connection idle past the configured time, or one that sends a frame
// that is too large, malformed, or a call before its login, is closed. All of its handlers run on
// its own strand; calls run on the shared worker threads.

#include "platform/automation/Dispatch.h"
#include "platform/wire/Messages.h"

#include <asio/ip/tcp.hpp>
#include <asio/ssl/stream.hpp>
#include <asio/steady_timer.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace server {

struct ServerContext;

class Connection : public std::enable_shared_from_this<Connection> {
  public:
    using Stream = asio::ssl::stream<asio::ip::tcp::socket>;

    Connection(Stream stream, ServerContext& context);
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
    ServerContext& context_;
    uint64_t number_;
    std::string peer_;
    std::string address_;
    State state_ = State::Handshake;
    bool stopping_ = false;
    std::string header_;
    std::string payload_;
    std::string user_;
    platform::DispatchPtr object_;
};

}  // namespace server
