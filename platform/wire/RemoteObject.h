#pragma once
// A server object of appserverd as the client's automation object: every late-bound call travels
// as a call message over a RemoteSession, by-reference arguments come back, and a failed call
// raises EOleError with the server's message, as a failed automation call does in-process.
//
// The configured servers are tried in order, starting with the one asked for, so several daemons in
// front of one database spread and fail over. When a connection breaks, the object connects again
// (to the first server that answers) and repeats the client's Connect and data requests there. A
// call the server may have run before the break is repeated only when that is harmless: a save
// (AS_ApplyUpdates) carries a token, so the server answers a repeated one as before instead of
// applying it twice; calls that write without a token, and reads that continue a read position,
// report the break instead. A save that failed so is sent with the same token when it is given
// again unchanged, so a save retried by hand after the server came back is not kept twice either.

#include "platform/automation/Dispatch.h"
#include "platform/wire/RemoteSession.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::wire {

struct RemoteSetup {
    /// The configured servers, in order.
    std::vector<ServerEndpoint> servers;
    ConnectionSettings connection;
    Credentials credentials;
};

class RemoteObject final : public Dispatch {
  public:
    /// Connects at once: EConnectionLost naming every server tried when none answers, ELoginRefused
    /// when one refuses the login.
    RemoteObject(std::shared_ptr<const RemoteSetup> setup, const ServerEndpoint& first,
                 std::string serverObject);
    ~RemoteObject() override;

    std::string ClassName() const override { return serverObject_; }
    Variant Invoke(std::string_view name, std::span<Variant> args) override;
    Variant GetProperty(std::string_view name, std::span<Variant> index = {}) override;
    void PutProperty(std::string_view name, const Variant& value, std::span<Variant> index = {}) override;

    /// The server the object talks to now.
    const ServerEndpoint& Server() const;

  private:
    Variant Run(CallKind kind, std::string_view name, std::span<Variant> args);
    CallReply Send(const CallRequest& call, bool repeatable);
    /// Connects to the first server that answers; EConnectionLost naming each one tried.
    void Reconnect();
    /// Tells a new connection the client's Connect and data requests again.
    void Replay();
    /// Reconnect and Replay, before `call`.
    void Renew(const CallRequest& call);
    void Remember(const CallRequest& call);

    std::shared_ptr<const RemoteSetup> setup_;
    std::vector<ServerEndpoint> order_;
    std::string serverObject_;
    std::unique_ptr<RemoteSession> session_;
    /// What a new connection must be told again: the last Connect and each provider's last data
    /// request.
    std::optional<CallRequest> connect_;
    std::map<std::string, CallRequest> dataRequests_;
    /// The last save whose answer never came, and its token.
    struct UnansweredSave {
        std::string save;
        std::string token;
    };
    std::optional<UnansweredSave> unanswered_;
};

/// The remote transport of socket connections (platform::SetRemoteTransport's signature).
std::function<Variant(const std::string& address, int port, const std::string& serverName)>
MakeRemoteTransport(std::shared_ptr<const RemoteSetup> setup);

/// A new save token: 32 lower-case hexadecimal digits from the system's random source.
std::string NewApplyToken();

}  // namespace platform::wire
