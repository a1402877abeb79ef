/*
 * Presents a server object as an automation object over a RemoteSession that is renewed after
 * breaks. Run turns each call into a CallRequest, gives a save its token and hands it to Send.
 * Send renews a missing or probably idle session, sends, and after a break renews and sends again
 * only the calls that IsUnrepeatable passes. Renewing means Reconnect across order_ and then
 * Replay of what Remember kept from successful calls. unanswered_ holds a save from sending until
 * its answer, so an identical save after a break reuses its token.
 */
#include "platform/wire/RemoteObject.h"

#include "platform/core/AnsiString.h"
#include "platform/core/CodePage.h"
#include "platform/db/ProviderProtocol.h"
#include "platform/wire/VariantCodec.h"

#include <openssl/rand.h>

namespace platform::wire {
namespace {

// Calls that change something on the server without a token: after a break they are not repeated,
// since the server may have run them already.
constexpr std::string_view kUnrepeatable[] = {"GETCOUNTER", "InsertConTable", "DeleteConTable",
                                              "ChangeConName"};

// GetRecords is repeatable only with a fourth argument that has kReset set. With fewer than four
// arguments the call counts as continuing a read.
bool IsUnrepeatable(const CallRequest& call) {
    for (const std::string_view name : kUnrepeatable)
        if (SameText(call.member, name)) return true;
    // A further packet continues a read position that a new connection does not have.
    if (SameText(call.member, kGetRecords))
        return call.arguments.size() < 4 || (call.arguments[3].AsInteger() & kReset) == 0;
    return false;
}

std::string ServerAddress(const ServerEndpoint& server) {
    return server.host + ":" + std::to_string(server.port);
}

// The servers to try: the one asked for first, then the other configured ones in their order.
std::vector<ServerEndpoint> Order(const std::vector<ServerEndpoint>& configured,
                                  const ServerEndpoint& first) {
    // Only entries equal in both host and port to `first` are dropped. Configured A, B, C with
    // first B give B, A, C, and a `first` that is not configured comes before all of them.
    std::vector<ServerEndpoint> order = {first};
    for (const ServerEndpoint& server : configured)
        if (server.host != first.host || server.port != first.port) order.push_back(server);
    return order;
}

}  // namespace

std::string NewApplyToken() {
    unsigned char bytes[16];
    // RAND_bytes returns 1 only on success, so a failed draw raises before any byte is used.
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw EOleError("no random numbers for a save's token");
    constexpr std::string_view digits = "0123456789abcdef";
    std::string token;
    for (const unsigned char byte : bytes) {
        token.push_back(digits[byte >> 4]);
        token.push_back(digits[byte & 0x0f]);
    }
    return token;
}

RemoteObject::RemoteObject(std::shared_ptr<const RemoteSetup> setup, const ServerEndpoint& first,
                           std::string serverObject)
    : setup_(std::move(setup)),
      order_(Order(setup_->servers, first)),
      serverObject_(std::move(serverObject)) {
    Reconnect();
}

RemoteObject::~RemoteObject() = default;

const ServerEndpoint& RemoteObject::Server() const {
    // order_ always holds at least `first`, so front() exists before any connection.
    return session_ ? session_->Server() : order_.front();
}

void RemoteObject::Reconnect() {
    // The session is dropped first, so a failed attempt leaves no session and the next Send
    // renews.
    session_.reset();
    std::string tried;
    int code = kSocketRefused;
    for (const ServerEndpoint& server : order_) {
        try {
            session_ = RemoteSession::Open(server, setup_->credentials, serverObject_, setup_->connection);
            return;
        } catch (const EConnectionLost& failure) {
            tried += (tried.empty() ? "" : "; ") + failure.Message();
            code = failure.ErrorCode();
        }
    }
    throw EConnectionLost(
        "Socket error " + std::to_string(code) + ": no application server answered (" + tried + ")", code);
}

void RemoteObject::Replay() {
    if (connect_) {
        // The Connect must succeed again and return 0. The data requests follow in the map's key
        // order, and their replies are ignored.
        const CallReply reply = session_->Call(*connect_);
        if (!reply.succeeded || reply.result.AsInteger() != 0)
            throw EOleError("the application server at " + ServerAddress(session_->Server()) +
                            " no longer accepts the connection of this program");
    }
    for (const auto& [provider, request] : dataRequests_) session_->Call(request);
}

void RemoteObject::Remember(const CallRequest& call) {
    if (SameText(call.member, "Connect")) {
        // A new Connect starts over, so the data requests of the previous one are not replayed.
        connect_ = call;
        dataRequests_.clear();
    } else if (SameText(call.member, kDataRequest) && !call.arguments.empty()) {
        // Keyed by the provider name upper-cased, so a later request for the same name in any case
        // replaces the earlier one.
        dataRequests_[AnsiUpperCase(call.arguments[0].ToStr())] = call;
    }
}

// What the user reads when a connection broke under a call.
static EConnectionLost Lost(const EConnectionLost& lost, const CallRequest& call, bool mayHaveRun) {
    std::string message = "Socket error " + std::to_string(lost.ErrorCode()) +
                          ": the connection to the application server was lost (" + lost.Message() + ")";
    if (mayHaveRun)
        message += "; whether it finished " + call.member + " is not known: look before doing it again";
    return EConnectionLost(message, lost.ErrorCode());
}

void RemoteObject::Renew(const CallRequest& call) {
    Reconnect();
    try {
        Replay();
    } catch (const EConnectionLost& lost) {
        // Nothing of `call` was sent yet, so the break is reported without the may-have-run
        // warning. A failure of Reconnect itself passes through unchanged.
        session_.reset();
        throw Lost(lost, call, false);
    }
}

CallReply RemoteObject::Send(const CallRequest& call, bool repeatable) {
    // A session past its idle time is renewed before sending, rather than meeting a closed
    // connection during the call.
    if (!session_ || session_->ProbablyIdledOut()) Renew(call);
    try {
        return session_->Call(call);
    } catch (const EConnectionLost& lost) {
        session_.reset();
        // A call that must not run twice is reported with the warning instead of being sent again.
        if (!repeatable) throw Lost(lost, call, true);
    }
    Renew(call);
    try {
        return session_->Call(call);
    } catch (const EConnectionLost& lost) {
        session_.reset();
        // Only repeatable calls reach this second attempt, so its failure carries no warning.
        throw Lost(lost, call, !repeatable);
    }
}

Variant RemoteObject::Run(CallKind kind, std::string_view name, std::span<Variant> args) {
    CallRequest call{kind, std::string(name), std::vector<Variant>(args.begin(), args.end())};
    const bool save = kind == CallKind::Invoke && SameText(name, kApplyUpdates) && call.arguments.size() == 4;
    std::string saved;
    if (save) {
        // The same save given again after a break (the user pressing Save once more) keeps its token,
        // so the server answers it as it was kept, if it was.
        saved = EncodeVariant(Variant::ArrayOf(call.arguments));
        const bool again = unanswered_ && unanswered_->save == saved;
        std::string token = again ? unanswered_->token : NewApplyToken();
        call.arguments.emplace_back(token);
        // Recorded before sending. If Send throws, unanswered_ stays and the next identical save
        // reuses this token, while a different save replaces it with a new one.
        unanswered_ = UnansweredSave{saved, std::move(token)};
    }
    const CallReply reply = Send(call, !IsUnrepeatable(call));
    // Any reply, success or failure, means the server answered, so the token is no longer kept.
    if (save) unanswered_.reset();
    if (!reply.succeeded) throw EOleError(Utf8ToAnsi(reply.errorMessage));
    Remember(call);
    for (const auto& [index, value] : reply.writtenBack)
        if (index >= 0 && static_cast<size_t>(index) < args.size()) args[static_cast<size_t>(index)] = value;
    return reply.result;
}

Variant RemoteObject::Invoke(std::string_view name, std::span<Variant> args) {
    return Run(CallKind::Invoke, name, args);
}

Variant RemoteObject::GetProperty(std::string_view name, std::span<Variant> index) {
    return Run(CallKind::GetProperty, name, index);
}

void RemoteObject::PutProperty(std::string_view name, const Variant& value, std::span<Variant> index) {
    std::vector<Variant> args = {value};
    args.insert(args.end(), index.begin(), index.end());
    Run(CallKind::PutProperty, name, args);
}

std::function<Variant(const std::string&, int, const std::string&)> MakeRemoteTransport(
    std::shared_ptr<const RemoteSetup> setup) {
    // Each call creates, and so connects, a new RemoteObject. All objects from one transport share
    // `setup`.
    return [setup](const std::string& address, int port, const std::string& serverName) {
        return Variant(std::make_shared<RemoteObject>(setup, ServerEndpoint{address, port}, serverName));
    };
}

}  // namespace platform::wire
