/*
 * Drives one client session as a chain of asynchronous steps on the connection's executor:
 * handshake, header, payload, handling, answer, then the next header. Each step sets state_, and
 * each callback first checks for Closed, so a connection closed in between does nothing more.
 * Password checks and calls run off the strand, on loginChecks and workers. Their results are
 * posted back, so only the strand changes state_ and object_. Two timers run side by side. One,
 * with generations, limits each wait: the handshake, idle time and a slow request. The other
 * limits the whole time until a login is answered.
 */
#include "server/daemon/Connection.h"

#include "platform/wire/Frame.h"
#include "platform/wire/VariantCodec.h"
#include "server/daemon/CallDispatch.h"
#include "server/daemon/ServerContext.h"
#include "server/module/ServerObjects.h"
#include "server/services/NetworkLogins.h"
#include "server/storage/Backend.h"
#include "server/storage/Database.h"

#include <asio/executor_work_guard.hpp>
#include <asio/post.hpp>
#include <asio/read.hpp>
#include <asio/ssl/error.hpp>
#include <asio/write.hpp>

#include <new>

namespace server {
namespace {

using platform::wire::CallReply;
using platform::wire::LoginRefusal;
using platform::wire::LoginReply;

// A login is a user, a password and an object name: nothing near these sizes.
constexpr size_t kLoginFrameBytes = 64 * 1024;
// Decode limits for requests until a login succeeds; after it, Handle uses context_.requestLimits.
constexpr platform::wire::DecodeLimits kLoginLimits{64, 512 * 1024};
// The TLS handshake has to finish within this time; ReadHeader replaces this timer with the idle
// timeout.
constexpr auto kHandshakeTime = std::chrono::seconds(20);
// Once a request began, the rest of it must follow within this time.
constexpr auto kRequestTime = std::chrono::seconds(60);
// A user name in the log: enough to recognise it, not a client's whole login frame.
constexpr size_t kLoggedUserBytes = 100;

// An orderly end, a TLS stream cut without close_notify, and a reset all count as the client
// leaving; any other error is logged with its message.
std::string ReadFailure(const asio::error_code& error) {
    if (error == asio::error::eof || error == asio::ssl::error::stream_truncated ||
        error == asio::error::connection_reset)
        return "the client left";
    return "reading failed: " + error.message();
}

std::string LoggedUser(const std::string& user) {
    if (user.size() <= kLoggedUserBytes) return user;
    // For a name longer than 100 bytes, the cut starts at byte 100 and moves back over
    // continuation bytes (10xxxxxx). Example: a two-byte character in bytes 99 and 100 gives end
    // 99, so the whole character is dropped.
    size_t end = kLoggedUserBytes;
    // Not inside a UTF-8 sequence.
    while (end > 0 && (static_cast<unsigned char>(user[end]) & 0xc0) == 0x80) --end;
    return user.substr(0, end) + "...";
}

// Only reason and message are set here; CheckLogin sets accepted from whether a server object
// exists.
LoginReply Refused(LoginRefusal reason, std::string message) {
    LoginReply reply;
    reply.reason = reason;
    reply.message = std::move(message);
    return reply;
}

// The English answer of a checked password that does not log in (the client words its own).
LoginReply RefusalOf(const PasswordLogin& login, const std::string& user) {
    switch (login.result) {
        case PasswordCheck::Accepted:
            // An accepted password gives a default reply, which CheckLogin completes.
            return {};
        case PasswordCheck::Disabled:
            return Refused(LoginRefusal::Disabled, "the user \"" + user + "\" is disabled");
        case PasswordCheck::NoCompany:
            return Refused(LoginRefusal::NoCompany, "the user \"" + user + "\" may work in no company");
        case PasswordCheck::Refused:
            break;
    }
    // One wording covers both cases, so the answer does not say which of user and password was
    // wrong.
    return Refused(LoginRefusal::WrongPassword, "wrong user or password");
}

}  // namespace

Connection::Connection(Stream stream, ServerContext& context, ConnectionSlot slot)
    : stream_(std::move(stream)),
      timer_(stream_.get_executor()),
      loginTimer_(stream_.get_executor()),
      context_(context),
      number_(context.nextConnection++),
      slot_(std::move(slot)) {
    asio::error_code error;
    const auto endpoint = stream_.lowest_layer().remote_endpoint(error);
    // When the remote endpoint cannot be read (for example, the peer has already gone), the log
    // shows "?".
    peer_ = error ? "?" : endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
}

Connection::~Connection() = default;

void Connection::Log(const std::string& event) {
    context_.log.Write(number_, peer_, event);
}

size_t Connection::FrameLimit() const {
    // Before the login, frames are held to 64 KiB. After it, the configured maxRequestBytes
    // applies, which LoadDaemonConfig keeps at 64 KiB or more.
    return object_ ? context_.config.maxRequestBytes : kLoginFrameBytes;
}

void Connection::Start() {
    Log("connected");
    // From the first byte to the answer of the login, however the client spends the time.
    loginTimer_.expires_after(context_.config.loginTimeout);
    loginTimer_.async_wait([self = shared_from_this()](const asio::error_code& error) {
        // Cancellation (from AnswerLogin or Close) and a completed login both end the wait without
        // closing.
        if (error || self->object_ || self->state_ == State::Closed) return;
        self->Close("no login within " + std::to_string(self->context_.config.loginTimeout.count()) + " s");
    });
    // The handshake timer and the login timer run at the same time; whichever fires first closes
    // the connection.
    ArmTimer(kHandshakeTime, "the TLS handshake took too long");
    stream_.async_handshake(asio::ssl::stream_base::server,
                            [self = shared_from_this()](const asio::error_code& error) {
                                // The login timer or Stop may have closed the connection while the
                                // handshake ran.
                                if (self->state_ == State::Closed) return;
                                if (error) return self->Close("TLS handshake failed: " + error.message());
                                self->ReadHeader();
                            });
}

void Connection::Stop() {
    // Posted so that state_ is read on the connection's executor. In Reading or Busy, only
    // stopping_ is set; ReadHeader sees it once the answer is written and closes then.
    asio::post(stream_.get_executor(), [self = shared_from_this()] {
        self->stopping_ = true;
        if (self->state_ == State::Handshake || self->state_ == State::Waiting)
            self->Close("the server stops");
    });
}

void Connection::ArmTimer(std::chrono::steady_clock::duration after, const char* why) {
    // Each arm gets a new number, so an expiry from an earlier arm sees a different generation and
    // is ignored.
    const uint64_t generation = ++timerGeneration_;
    timer_.expires_after(after);
    timer_.async_wait([self = shared_from_this(), generation, why](const asio::error_code& error) {
        // A wait that was replaced or cancelled, even one whose expiry was already queued, does nothing.
        if (error || generation != self->timerGeneration_ || self->state_ == State::Closed) return;
        self->Close(why);
    });
}

void Connection::DisarmTimer() {
    // Raising the generation also covers an expiry whose handler is already queued, which cancel
    // alone cannot stop.
    ++timerGeneration_;
    timer_.cancel();
}

void Connection::ReadHeader() {
    // Reached after each answer is written, so a stopping server ends the connection between
    // calls.
    if (stopping_) return Close("the server stops");
    state_ = State::Waiting;
    header_.assign(platform::wire::kFrameHeaderBytes, '\0');
    // The idle timeout only covers the wait for a header; once a header is in, ReadPayload arms
    // the 60 s request limit instead.
    ArmTimer(context_.config.idleTimeout, "idle too long");
    asio::async_read(stream_, asio::buffer(header_),
                     [self = shared_from_this()](const asio::error_code& error, size_t) {
                         if (self->state_ == State::Closed) return;
                         if (error) return self->Close(ReadFailure(error));
                         size_t length = 0;
                         try {
                             // Throws EWireError for a header it rejects, including a length above
                             // FrameLimit; the length is checked before any payload buffer is
                             // allocated.
                             length = platform::wire::FramePayloadLength(self->header_, self->FrameLimit());
                         } catch (const platform::wire::EWireError& refusal) {
                             return self->Refuse(refusal.Message());
                         }
                         self->ReadPayload(length);
                     });
}

void Connection::ReadPayload(size_t length) {
    state_ = State::Reading;
    payload_.assign(length, '\0');
    ArmTimer(kRequestTime, "a request arrived too slowly");
    asio::async_read(stream_, asio::buffer(payload_),
                     [self = shared_from_this()](const asio::error_code& error, size_t) {
                         if (self->state_ == State::Closed) return;
                         if (error) return self->Close(ReadFailure(error));
                         // No timer runs while the request is handled, so a long call is not cut
                         // off by the idle limit.
                         self->DisarmTimer();
                         self->Handle(self->payload_);
                     });
}

void Connection::Handle(const std::string& payload) {
    // Busy keeps Stop from closing the connection while a request is handled and answered.
    state_ = State::Busy;
    platform::wire::Request request;
    try {
        request = platform::wire::DecodeRequest(payload, object_ ? context_.requestLimits : kLoginLimits);
    } catch (const platform::wire::EWireError& malformed) {
        return Refuse("a malformed request: " + malformed.Message());
    } catch (const std::bad_alloc&) {
        // The limits keep a request well below this; a daemon short of memory still refuses it.
        return Refuse("a request too large to decode now");
    }
    payload_.clear();
    if (auto* login = std::get_if<platform::wire::LoginRequest>(&request)) {
        // A connection has one login; any later LoginRequest ends it.
        if (object_) return Refuse("a second login on one connection");
        return Login(std::move(*login));
    }
    if (!object_) return Refuse("a call before the login");
    // Any request that is not a login is a call, so std::get does not throw here.
    Call(std::get<platform::wire::CallRequest>(std::move(request)));
}

void Connection::Login(platform::wire::LoginRequest login) {
    // The work guard keeps the I/O threads running until the answer is back on this strand.
    context_.loginChecks.Run([self = shared_from_this(), login = std::move(login),
                              work = asio::make_work_guard(stream_.get_executor())]() mutable {
        platform::DispatchPtr object;
        std::string user = login.user;
        LoginReply reply = self->CheckLogin(login, object, user);
        asio::post(self->stream_.get_executor(), [self, reply = std::move(reply), object = std::move(object),
                                                  user = std::move(user)]() mutable {
            self->AnswerLogin(std::move(reply), std::move(object), std::move(user));
        });
    });
}

LoginReply Connection::CheckLogin(const platform::wire::LoginRequest& login, platform::DispatchPtr& object,
                                  std::string& user) {
    // A connection closed while its check waited (the login timeout) costs no password check.
    if (closed_) return Refused(LoginRefusal::None, "the connection was closed");
    const std::string& address = slot_.Address();
    // A refusal here returns before Settle. Once the throttle admits the check, the try and its
    // catch both lead to Settle.
    if (!context_.throttle.Admit(login.user, address))
        return Refused(LoginRefusal::TryLater,
                       "too many failed logins of this user or from this address; try again later");
    // Only a wrong password counts as a failed guess; a disabled user, a user with no company and
    // a failed check stay NotCounted.
    auto outcome = LoginThrottle::Outcome::NotCounted;
    LoginReply reply;
    try {
        // The system database is opened for this one check and closed when the try block ends.
        const std::unique_ptr<Database> system = context_.backend->OpenSystem();
        const PasswordLogin checked = CheckPassword(*system, login.user, login.password);
        reply = RefusalOf(checked, login.user);
        if (checked.result == PasswordCheck::Refused) outcome = LoginThrottle::Outcome::Failed;
        if (checked.result == PasswordCheck::Accepted) {
            object = CreateServerObject(login.serverObject, context_.backend,
                                        NetworkUser{checked.userId, checked.companies});
            // From here on the log names the user by the identifier the database returned.
            user = checked.userId;
            // The right password for an object this server does not have is no failed guess.
            if (object)
                outcome = LoginThrottle::Outcome::Succeeded;
            else
                reply = Refused(LoginRefusal::UnknownObject,
                                "the server has no object \"" + login.serverObject + "\"");
        }
    } catch (const std::exception& failure) {
        // Whatever failed, the check is settled below, or the user would stay held by it.
        const auto* own = dynamic_cast<const platform::Exception*>(&failure);
        Log("cannot check the login of " + LoggedUser(login.user) + ": " +
            (own ? own->Message() : failure.what()));
        // Drops an object created before the failure, so accepted becomes false below.
        object.reset();
        reply = Refused(LoginRefusal::CannotCheck, "the server cannot check logins now");
    }
    context_.throttle.Settle(login.user, address, outcome);
    // A reply counts as accepted exactly when a server object exists.
    reply.accepted = object != nullptr;
    return reply;
}

void Connection::AnswerLogin(LoginReply reply, platform::DispatchPtr object, std::string user) {
    if (state_ == State::Closed) return;
    // The instance and the idle timeout are filled in here for both accepted and refused logins.
    reply.serverInstance = context_.instance;
    reply.idleSeconds = static_cast<int>(context_.config.idleTimeout.count());
    if (!reply.accepted) {
        Log("login of " + LoggedUser(user) + " refused: " + reply.message);
        // A refused login is answered, then the connection closes.
        return Send(platform::wire::EncodeLoginReply(reply), "login refused");
    }
    // Once object_ is set, a login timer expiry already queued also returns without closing.
    loginTimer_.cancel();
    user_ = std::move(user);
    object_ = std::move(object);
    Log("logged in as " + user_ + " for " + object_->ClassName());
    Send(platform::wire::EncodeLoginReply(reply), "");
}

void Connection::Call(platform::wire::CallRequest call) {
    // The task holds its own reference to the object and to the connection, and the work guard
    // keeps the I/O context running. The state stays Busy until Send has written the answer.
    asio::post(context_.workers, [self = shared_from_this(), object = object_, call = std::move(call),
                                  work = asio::make_work_guard(stream_.get_executor())]() mutable {
        CallReply reply = RunCall(*object, call);
        // Checked after the call, so a call that ends the session is still answered before the
        // close.
        const bool ended = SessionEnded(*object);
        std::string answer;
        try {
            answer = platform::wire::EncodeCallReply(reply);
        } catch (const platform::wire::EWireError& unsendable) {
            // A reply the wire cannot encode is replaced by a failed EWireError reply that carries
            // only the message.
            reply = CallReply{false, {}, {}, "EWireError", unsendable.Message(), 0};
            answer = platform::wire::EncodeCallReply(reply);
        }
        asio::post(self->stream_.get_executor(),
                   [self, member = std::move(call.member), reply = std::move(reply),
                    answer = std::move(answer), ended]() mutable {
                       if (self->state_ == State::Closed) return;
                       // Logged on the strand, after the worker has finished with the object.
                       if (!reply.succeeded) self->Log("refused " + member + ": " + reply.errorMessage);
                       self->Send(std::move(answer), ended ? "the session ended" : "");
                   });
    });
}

void Connection::Send(std::string payload, std::string closeAfter) {
    state_ = State::Busy;
    // The frame is kept alive by the write handler's copy of the pointer until async_write
    // completes.
    auto frame = std::make_shared<std::string>(platform::wire::Framed(payload));
    asio::async_write(stream_, asio::buffer(*frame),
                      [self = shared_from_this(), frame, closeAfter = std::move(closeAfter)](
                          const asio::error_code& error, size_t) {
                          if (self->state_ == State::Closed) return;
                          if (error) return self->Close("writing failed: " + error.message());
                          if (!closeAfter.empty()) return self->Close(closeAfter);
                          self->ReadHeader();
                      });
}

void Connection::Refuse(const std::string& why) {
    Log("refused: " + why);
    CallReply reply;
    reply.succeeded = false;
    reply.errorClass = "EWireError";
    reply.errorMessage = why;
    // The refusal is sent as a failed call reply, even before a login, and the connection closes
    // once it is written.
    Send(platform::wire::EncodeCallReply(reply), "refused");
}

void Connection::Close(const std::string& why) {
    // Close can be reached from timers, reads, writes and Stop; only the first call has any
    // effect.
    if (state_ == State::Closed) return;
    state_ = State::Closed;
    // Lets a password check waiting on another thread see the close without touching state_.
    closed_ = true;
    DisarmTimer();
    loginTimer_.cancel();
    Log("closed: " + why);
    asio::error_code ignored;
    // Errors are ignored because the peer may already be gone. Closing the socket makes any
    // pending read or write complete with an error, and its handler returns on Closed.
    stream_.lowest_layer().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    stream_.lowest_layer().close(ignored);
    // The descriptor is free now, whatever still holds this object (a call running on a worker).
    slot_.Release();
}

}  // namespace server
