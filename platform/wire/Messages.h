#pragma once
// The messages of a connection between a client and the application server daemon. Each is one
// variant array in msgpack (VariantCodec) inside one frame:
//
//   login    [1, user, password, server object]  ->  [accepted, message, server instance, idle seconds]
//   call     [2 invoke | 3 get | 4 put, member, arguments]
//            ->  [0, result, [[argument index, value written back], ...]]   or   [1, class, message, code]
//
// A refused login's answer says why twice: in English for the log and for readers that know no
// more, and as a LoginRefusal, negated, in place of the idle seconds (which mean nothing to a
// connection about to close). So the answer keeps its four elements, as every reader checks; a
// daemon that predates the codes sends its idle seconds there, which reads as no reason.
//
// A connection logs in once, as its first message, and then serves one server object (the
// ProgID named at login). The password crosses only inside TLS and is never logged by either side.

#include "platform/core/Variant.h"
#include "platform/wire/VariantCodec.h"

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform::wire {

enum class CallKind { Invoke = 2, GetProperty = 3, PutProperty = 4 };

struct LoginRequest {
    std::string user;  ///< UTF-8, as every text of these structures
    std::string password;
    std::string serverObject;
};

/// Why a login was refused, for a client to say in its user's language. Numbers on the wire never
/// change once released; a client shows the English text for a number it does not know.
enum class LoginRefusal {
    /// Accepted, or refused by a daemon that gave no reason.
    None = 0,
    /// An unknown user, no password set or a wrong one: the client is told no more than that.
    WrongPassword = 1,
    /// The password was right, but the user may not log in now.
    Disabled = 2,
    NoCompany = 3,
    /// Too many failed logins of the user or from the address: not checked; try again later.
    TryLater = 4,
    /// The server cannot check logins now (its system database is not there).
    CannotCheck = 5,
    /// The password was right, but the server has no object of the name asked for.
    UnknownObject = 6,
};

struct LoginReply {
    bool accepted = false;
    /// Why not, for the user; empty when accepted.
    std::string message;
    /// Changes when the daemon restarts: a client that reconnects learns whether it meets the same
    /// process (which may still remember its last calls) or a new one.
    std::string serverInstance;
    /// The daemon closes a connection idle this long.
    int idleSeconds = 0;
    LoginRefusal reason = LoginRefusal::None;
};

struct CallRequest {
    CallKind kind = CallKind::Invoke;
    std::string member;
    /// PutProperty: the value first, then the index.
    std::vector<Variant> arguments;
};

struct CallReply {
    bool succeeded = true;
    Variant result;
    /// By-reference arguments the server object changed, by position in the request.
    std::vector<std::pair<int, Variant>> writtenBack;
    /// When the call raised: the class and message of the server's exception and its code (0 when
    /// it had none).
    std::string errorClass;
    std::string errorMessage;
    int errorCode = 0;
};

using Request = std::variant<LoginRequest, CallRequest>;

std::string EncodeRequest(const Request& request);
/// EWireError when the bytes are no request of these shapes, or would decode past the limits.
Request DecodeRequest(std::string_view bytes, const DecodeLimits& limits);

std::string EncodeLoginReply(const LoginReply& reply);
LoginReply DecodeLoginReply(std::string_view bytes);

std::string EncodeCallReply(const CallReply& reply);
CallReply DecodeCallReply(std::string_view bytes);

}  // namespace platform::wire
