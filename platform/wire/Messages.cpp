/*
 * Converts requests and replies to and from variant arrays encoded with EncodeVariant, and checks
 * the shape of everything it decodes. TextOf, IntegerOf and ListOf each throw EWireError naming
 * the part that is wrong. A request's first element selects a login or one of the three call
 * kinds, and a call reply's first element selects success or failure. DecodeRequest applies limits
 * from its caller, while the reply decoders call DecodeVariant without any.
 */
#include "platform/wire/Messages.h"

#include "platform/wire/Utf16Text_p.h"
#include "platform/wire/VariantCodec.h"

namespace platform::wire {
namespace {

constexpr int kLogin = 1;
constexpr int kSucceeded = 0;
constexpr int kFailed = 1;

Variant Text(std::string_view utf8) {
    return Variant(Utf8ToUtf16(utf8));
}

std::string TextOf(const Variant& value, const char* what) {
    // Texts travel as UTF-16 strings; one that is not valid UTF-16 is refused instead of
    // converted.
    if (value.Type() != varOleStr) throw EWireError(std::string(what) + " is no text");
    const auto utf8 = Utf16ToUtf8(value.AsWideString());
    if (!utf8) throw EWireError(std::string(what) + " is no valid text");
    return *utf8;
}

int IntegerOf(const Variant& value, const char* what) {
    if (value.Type() != varInteger) throw EWireError(std::string(what) + " is no integer");
    return value.AsInteger();
}

// The elements of a 0-based list of exactly `count` elements.
const std::vector<Variant>& ListOf(const Variant& value, size_t count, const char* what) {
    // A count of 0 accepts any length, so an argument list may be empty; otherwise the array must
    // be one-dimensional, variant-typed and start at index 0.
    if (value.Type() != (varArray | varVariant) || value.DimCount() != 1 || value.LowBound() != 0 ||
        (count != 0 && value.ArrayItems().size() != count))
        throw EWireError(std::string(what) + " has the wrong shape");
    return value.ArrayItems();
}

struct RequestEncoder {
    Variant operator()(const LoginRequest& login) const {
        // The login's kind, 1, sits where a call puts its CallKind (2 to 4), so DecodeRequest
        // tells them apart by the first element alone.
        return Variant::ArrayOf({kLogin, Text(login.user), Text(login.password), Text(login.serverObject)});
    }
    Variant operator()(const CallRequest& call) const {
        return Variant::ArrayOf(
            {static_cast<int>(call.kind), Text(call.member), Variant::ArrayOf(call.arguments)});
    }
};

}  // namespace

std::string EncodeRequest(const Request& request) {
    return EncodeVariant(std::visit(RequestEncoder{}, request));
}

Request DecodeRequest(std::string_view bytes, const DecodeLimits& limits) {
    const Variant message = DecodeVariant(bytes, limits);
    // The shape is checked before element 0 is read, so an empty or non-array message is refused
    // and never indexed.
    if (message.Type() != (varArray | varVariant) || message.DimCount() != 1 || message.ArrayItems().empty())
        throw EWireError("the request has the wrong shape");
    const int kind = IntegerOf(message.ArrayItems()[0], "the request's kind");
    if (kind == kLogin) {
        const auto& parts = ListOf(message, 4, "the login");
        return LoginRequest{TextOf(parts[1], "the user"), TextOf(parts[2], "the password"),
                            TextOf(parts[3], "the server object")};
    }
    // Kinds outside 2..4 are refused before the cast, so a decoded CallKind is always one of the
    // listed values.
    if (kind < static_cast<int>(CallKind::Invoke) || kind > static_cast<int>(CallKind::PutProperty))
        throw EWireError("unknown request kind " + std::to_string(kind));
    const auto& parts = ListOf(message, 3, "the call");
    const auto& arguments = ListOf(parts[2], 0, "the call's arguments");
    // Any number of arguments is accepted, but a property write needs at least its value.
    if (kind == static_cast<int>(CallKind::PutProperty) && arguments.empty())
        throw EWireError("a property write without a value");
    return CallRequest{static_cast<CallKind>(kind), TextOf(parts[1], "the member"), arguments};
}

std::string EncodeLoginReply(const LoginReply& reply) {
    // A refusal with a reason sends the reason negated in place of the idle seconds, e.g.
    // UnknownObject (6) goes as -6. An acceptance, or a refusal with no reason, sends idleSeconds
    // unchanged.
    const int last = reply.accepted || reply.reason == LoginRefusal::None ? reply.idleSeconds
                                                                          : -static_cast<int>(reply.reason);
    return EncodeVariant(
        Variant::ArrayOf({reply.accepted, Text(reply.message), Text(reply.serverInstance), last}));
}

LoginReply DecodeLoginReply(std::string_view bytes) {
    const Variant message = DecodeVariant(bytes);
    const auto& parts = ListOf(message, 4, "the login's answer");
    if (parts[0].Type() != varBoolean) throw EWireError("the login's answer has the wrong shape");
    LoginReply reply{parts[0].AsBoolean(), TextOf(parts[1], "the message"),
                     TextOf(parts[2], "the server instance"), IntegerOf(parts[3], "the idle time")};
    // Only a refusal reads a negative number as a reason: -6 becomes UnknownObject and idleSeconds
    // becomes 0. INT32_MIN is skipped because its negation does not fit an int, so its reason
    // stays None.
    if (!reply.accepted && reply.idleSeconds < 0) {
        // A number this reader does not know stays as it is: the client falls back to the text.
        if (reply.idleSeconds != INT32_MIN) reply.reason = static_cast<LoginRefusal>(-reply.idleSeconds);
        reply.idleSeconds = 0;
    }
    return reply;
}

std::string EncodeCallReply(const CallReply& reply) {
    if (!reply.succeeded)
        return EncodeVariant(
            Variant::ArrayOf({kFailed, Text(reply.errorClass), Text(reply.errorMessage), reply.errorCode}));
    std::vector<Variant> written;
    written.reserve(reply.writtenBack.size());
    // Each written-back argument goes as an [index, value] pair, the shape DecodeCallReply reads
    // back.
    for (const auto& [index, value] : reply.writtenBack) written.push_back(Variant::ArrayOf({index, value}));
    return EncodeVariant(Variant::ArrayOf({kSucceeded, reply.result, Variant::ArrayOf(std::move(written))}));
}

CallReply DecodeCallReply(std::string_view bytes) {
    const Variant message = DecodeVariant(bytes);
    const auto& head = ListOf(message, 0, "the answer");
    // At first only non-emptiness is checked, because the kind in element 0 decides whether three
    // or four elements are required.
    if (head.empty()) throw EWireError("the answer has the wrong shape");
    CallReply reply;
    if (IntegerOf(head[0], "the answer's kind") == kFailed) {
        const auto& parts = ListOf(message, 4, "the error");
        reply.succeeded = false;
        reply.errorClass = TextOf(parts[1], "the error's class");
        reply.errorMessage = TextOf(parts[2], "the error's message");
        reply.errorCode = IntegerOf(parts[3], "the error's code");
        return reply;
    }
    const auto& parts = ListOf(message, 3, "the answer");
    // Every kind other than 1 reaches this point, so anything but 0 is refused.
    if (IntegerOf(parts[0], "the answer's kind") != kSucceeded)
        throw EWireError("the answer has the wrong shape");
    reply.result = parts[1];
    for (const Variant& entry : ListOf(parts[2], 0, "the written-back arguments")) {
        const auto& pair = ListOf(entry, 2, "a written-back argument");
        reply.writtenBack.emplace_back(IntegerOf(pair[0], "an argument's index"), pair[1]);
    }
    return reply;
}

}  // namespace platform::wire
