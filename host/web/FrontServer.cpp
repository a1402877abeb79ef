/*
 * Runs the HTTPS front end: it accepts TLS connections, serves the built-in browser files, handles
 * login, logout, upload and download requests, and upgrades signed-in requests to WebSockets. Each
 * login spawns a worker process with its own upload folder, and a Session relays framed messages
 * between that worker's local socket and the browser's WebSocket. Sessions are keyed by the
 * SHA-256 hash of their cookie token; they sit in loggingIn until the worker answers the login and
 * in sessions afterwards. A session ends on idle time, logout, worker exit or shutdown. SIGCHLD
 * drives reaping, which removes upload folders and ends the sessions of exited workers.
 */
#include "host/web/FrontServer.h"

#include "host/web/Gzip.h"
#include "host/web/UploadFolders.h"
#include "host/web/WebAssets.h"
#include "host/web/WorkerProcess.h"
#include "platform/web/Channel.h"
#include "platform/web/Json.h"
#include "server/daemon/LoginThrottle.h"
#include "server/daemon/ServerTls.h"
#include "server/storage/ServerConfig.h"

// Boost 1.74's Asio uses std::exchange without including its header.
#include <utility>

#include <boost/asio.hpp>
#include <boost/asio/local/stream_protocol.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <csignal>
#include <ctime>
#include <deque>
#include <iostream>
#include <map>
#include <set>

#include <sys/wait.h>

namespace web {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;
using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;
using Reply = std::function<void(Response)>;

// Deadlines for the TLS handshake, and for reading one request or writing one response.
constexpr auto kHandshakeTime = std::chrono::seconds(20);
constexpr auto kRequestTime = std::chrono::seconds(60);
// A worker has this long to check a login (a password hash, the server's answer).
constexpr auto kLoginTime = std::chrono::seconds(60);
// A worker whose line was closed has this long to end by itself before it is killed.
constexpr auto kWorkerGrace = std::chrono::seconds(5);
// Downloads a session keeps until they are fetched; older ones go.
constexpr size_t kMostDownloads = 8;
// The session cookie's name; its value is the raw token, whose hash keys the sessions map.
constexpr const char* kCookie = "qvr_session";

// Lowercase hex, two digits per byte, high nibble first: the byte 0xA7 gives "a7".
std::string Hex(const unsigned char* bytes, size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out;
}

// 32 random bytes become 64 hex characters; when the generator fails it throws instead of
// returning a token.
std::string RandomToken() {
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes");
    return Hex(bytes, sizeof bytes);
}

// Sessions are kept by the hash of their token, so a look at the front's memory gives no cookie.
std::string TokenHash(std::string_view token) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // SHA-256 gives 32 bytes, so the key is 64 hex characters.
    EVP_Digest(token.data(), token.size(), digest, &length, EVP_sha256(), nullptr);
    return Hex(digest, length);
}

// Finds the qvr_session value among the Cookie header's pairs; empty when the header or the pair
// is missing.
std::string CookieOf(const Request& request) {
    const auto header = request.find(http::field::cookie);
    if (header == request.end()) return {};
    const std::string_view cookies(header->value().data(), header->value().size());
    const std::string wanted = std::string(kCookie) + "=";
    // Walks the pairs split at ';', skipping spaces and separators before each. For "a=1;
    // qvr_session=ab" the second pair starts with the wanted prefix, and "ab" comes back.
    for (size_t at = 0; at < cookies.size();) {
        while (at < cookies.size() && (cookies[at] == ' ' || cookies[at] == ';')) ++at;
        const size_t end = std::min(cookies.find(';', at), cookies.size());
        const std::string_view pair = cookies.substr(at, end - at);
        // Matches only at the start of a pair, so a cookie named xqvr_session does not count.
        if (pair.substr(0, wanted.size()) == wanted) return std::string(pair.substr(wanted.size()));
        at = end;
    }
    return {};
}

// A request from a page of this host: its Origin is this host's own address. Browsers send Origin
// with every POST and WebSocket handshake, so a page elsewhere cannot act for the user.
bool SameOrigin(const Request& request) {
    const auto origin = request.find(http::field::origin);
    const auto host = request.find(http::field::host);
    if (origin == request.end() || host == request.end()) return false;
    return std::string_view(origin->value().data(), origin->value().size()) ==
           "https://" + std::string(host->value().data(), host->value().size());
}

// Every reply, refusals and files alike, gets the same headers: no caching, a content policy
// allowing only this host's scripts, styles and connections, no framing, no referrer, and HSTS for
// a year.
Response MakeResponse(const Request& request, http::status status, std::string body, std::string_view type) {
    Response response{status, request.version()};
    response.set(http::field::server, "qvweb");
    response.set(http::field::content_type, type);
    response.set(http::field::cache_control, "no-store");
    response.set("Content-Security-Policy",
                 "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data:; "
                 "connect-src 'self'; form-action 'none'; frame-ancestors 'none'; base-uri 'none'");
    response.set("X-Content-Type-Options", "nosniff");
    response.set("Referrer-Policy", "no-referrer");
    response.set("Strict-Transport-Security", "max-age=31536000");
    response.set("X-Frame-Options", "DENY");
    response.body() = std::move(body);
    // The connection stays open only when the request asked for it; HttpConnection reads a next
    // request only then.
    response.keep_alive(request.keep_alive());
    response.prepare_payload();
    return response;
}

Response JsonResponse(const Request& request, http::status status, const std::string& json) {
    return MakeResponse(request, status, json, "application/json; charset=utf-8");
}

// A refusal is always the JSON {"ok":false,"reason":...} sent with the given status.
Response Refusal(const Request& request, http::status status, const std::string& reason) {
    platform::web::JsonWriter out;
    out.BeginObject().Key("ok").Bool(false).Key("reason").String(reason).EndObject();
    return JsonResponse(request, status, out.Take());
}

// A file name for Content-Disposition: RFC 5987 percent-encoding of its UTF-8 bytes.
std::string DispositionName(std::string_view name) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || byte == '.' || byte == '-' || byte == '_') {
            out += c;
        } else {
            out += '%';
            out += kDigits[byte >> 4];
            out += kDigits[byte & 15];
        }
    }
    return out;
}

// The kind of an uploaded file by its first bytes: a workbook (a zip, a compound file) or a text
// table, whose name's extension says its separator. Empty for anything else.
std::string UploadKind(const std::string& bytes, const std::string& named) {
    // The binary signatures decide first, whatever extension the page named: the first gives
    // .xlsx, the second .xls.
    if (bytes.rfind("PK\x03\x04", 0) == 0) return ".xlsx";
    if (bytes.rfind("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 0) == 0) return ".xls";
    // A text table must be non-empty and hold no NUL byte. The named extension, already lowercased
    // by Handle, must then be csv, txt or xls.
    if (bytes.empty() || bytes.find('\0') != std::string::npos) return {};
    for (const char* text : {"csv", "txt", "xls"})
        if (named == text) return std::string(".") + text;
    return {};
}

// The value of `key` in a query string of plain words (the page sends nothing else).
std::string QueryValue(std::string_view target, std::string_view key) {
    // Only the part after the first '?' is read: for "/upload?id=12&ext=csv" the key "id" gives
    // "12". Nothing is percent-decoded, and a key with no '=' or an empty value gives empty.
    const size_t query = target.find('?');
    if (query == std::string_view::npos) return {};
    for (std::string_view rest = target.substr(query + 1); !rest.empty();) {
        const std::string_view pair = rest.substr(0, rest.find('&'));
        // Drops the pair and its '&'; min keeps the last pair, which has no '&', from overrunning.
        rest.remove_prefix(std::min(rest.size(), pair.size() + 1));
        if (pair.size() > key.size() && pair.substr(0, key.size()) == key && pair[key.size()] == '=')
            return std::string(pair.substr(key.size() + 1));
    }
    return {};
}

// What counts as one address for the login throttle: an IPv4 address, or an IPv6 client's /64.
std::string AddressKey(const asio::ip::address& address) {
    if (address.is_v6()) {
        const asio::ip::address_v6 v6 = address.to_v6();
        // An IPv4-mapped IPv6 address counts as its IPv4 address, so the same client gets the same
        // key on either kind of listener.
        if (v6.is_v4_mapped()) return asio::ip::make_address_v4(asio::ip::v4_mapped, v6).to_string();
        auto bytes = v6.to_bytes();
        // Zeroing the last 8 bytes gives every address of one /64 one key: 2001:db8::1 and
        // 2001:db8::2 both give "2001:db8::/64".
        std::fill(bytes.begin() + 8, bytes.end(), 0);
        return asio::ip::address_v6(bytes).to_string() + "/64";
    }
    return address.to_string();
}

}  // namespace

// Writes one line to standard error, stamped with the local time to the second and the prefix
// "qvweb:".
void FrontServer::Log(const std::string& line) {
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
    std::cerr << stamp << " qvweb: " << line << std::endl;
}

class WsConnection;

/// One signed-in browser session and its worker.
class Session : public std::enable_shared_from_this<Session> {
  public:
    Session(FrontServer::Impl& server, asio::io_context& io, SpawnedWorker worker, std::string user,
            std::string address);

    void Start(const std::string& loginJson, std::function<void(const platform::web::JsonValue&)> loginDone);
    /// Ends the session: the worker's line closes (it ends by itself, or is killed soon after), the
    /// browser is told.
    void End(const std::string& why);
    bool Ended() const { return ended_; }
    void Attach(const std::shared_ptr<WsConnection>& connection);
    void FromBrowser(std::string message);
    void Touch();
    /// An upload for the edit `id`, of the kind `extension`, to the worker.
    void Upload(int64_t id, const std::string& extension, const std::string& bytes);
    /// A download of this session, taken once.
    std::optional<std::pair<std::string, std::string>> TakeDownload(const std::string& token);

    const std::string user;
    const std::string address;
    // Empty until the login succeeds. After that it is this session's key in Impl::sessions, and
    // End logs the session's end only when it is set.
    std::string tokenHash;
    pid_t pid;
    /// The worker was reaped: its process id may name another process by now.
    bool exited = false;

  private:
    void ReadHead();
    void ReadBody(uint32_t length);
    /// The worker's line closed: its end is told by its exit status once it is known.
    void WorkerGone(int tries);
    void FromWorker(char kind, std::string payload);
    void ToWorker(char kind, const std::string& payload);
    void WriteNext();
    void ToBrowser(const std::string& message);

    FrontServer::Impl& server_;
    // The local socket to the worker, which carries frames made of a 5-byte head and a body.
    asio::local::stream_protocol::socket worker_;
    // One timer: first the login deadline, then the idle deadline that each Touch re-arms.
    asio::steady_timer idle_;
    // The frame head: a four-byte big-endian length, which counts the kind byte, then the kind
    // byte.
    std::array<unsigned char, 5> head_{};
    std::string body_;
    // Frames waiting for the worker, written one async_write at a time while writing_ is set.
    std::deque<std::string> outbox_;
    bool writing_ = false;
    bool ended_ = false;
    // Weak: once the page's connection is gone, ToBrowser sends nothing.
    std::weak_ptr<WsConnection> browser_;
    std::function<void(const platform::web::JsonValue&)> loginDone_;
    // Pending downloads as (token, (file name, bytes)), oldest first, at most kMostDownloads of
    // them.
    std::deque<std::pair<std::string, std::pair<std::string, std::string>>> downloads_;
};

class WsConnection : public std::enable_shared_from_this<WsConnection> {
  public:
    // mostBytes bounds each message read from the browser.
    WsConnection(TlsStream stream, size_t mostBytes) : ws_(std::move(stream)) {
        ws_.read_message_max(mostBytes);
    }

    void Accept(Request request, std::shared_ptr<Session> session) {
        session_ = session;
        // The HTTP deadline no longer applies; the WebSocket's suggested server timeouts take
        // over.
        beast::get_lowest_layer(ws_).expires_never();
        ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        websocket::permessage_deflate deflate;
        deflate.server_enable = true;
        ws_.set_option(deflate);
        ws_.async_accept(request, [self = shared_from_this()](beast::error_code error) {
            if (error) return;
            // The session learns of this page only after the handshake. If the session is already
            // gone, reading still starts, and the first message then closes the connection.
            if (const auto session = self->session_.lock()) session->Attach(self);
            self->Read();
        });
    }

    void Send(std::string message) {
        // After Close or a failed read or write, messages are dropped.
        if (closed_) return;
        outbox_.push_back(std::move(message));
        if (!writing_) WriteNext();
    }

    void Close() {
        if (closed_) return;
        closed_ = true;
        // The close handshake runs in the background, its handler holding the connection alive
        // until it finishes.
        ws_.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code) {});
    }

  private:
    void Read() {
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, size_t) {
            if (error) {
                self->closed_ = true;
                return;
            }
            std::string message = beast::buffers_to_string(self->buffer_.data());
            // Empties the buffer, so the next read starts from nothing.
            self->buffer_.consume(self->buffer_.size());
            const auto session = self->session_.lock();
            if (!session || session->Ended()) return self->Close();
            session->FromBrowser(std::move(message));
            self->Read();
        });
    }

    void WriteNext() {
        if (outbox_.empty() || closed_) {
            writing_ = false;
            return;
        }
        writing_ = true;
        ws_.text(true);
        // One write at a time: the front message stays queued until its write completes, because
        // the buffer points into it. A failed write marks the connection closed.
        ws_.async_write(asio::buffer(outbox_.front()), [self = shared_from_this()](beast::error_code error, size_t) {
            self->outbox_.pop_front();
            if (error) {
                self->closed_ = true;
                self->writing_ = false;
                return;
            }
            self->WriteNext();
        });
    }

    websocket::stream<TlsStream> ws_;
    beast::flat_buffer buffer_;
    std::weak_ptr<Session> session_;
    std::deque<std::string> outbox_;
    bool writing_ = false;
    bool closed_ = false;
};

class FrontServer::Impl {
  public:
    // The SIGCHLD set is registered here, before any worker can be spawned.
    explicit Impl(WebHostConfig settings)
        : config(std::move(settings)), throttle(config.loginDelay), children_(io, SIGCHLD) {
        // Once here rather than per request: the files are built into the program.
        for (const Asset& asset : AllAssets()) gzipped.emplace(asset.path, Gzip(asset.body));
    }

    void Accept();
    void Handle(Request request, const std::string& address, const Reply& reply);
    void Upgrade(TlsStream stream, Request request);
    void Login(const Request& request, const std::string& address, const Reply& reply);
    void SessionEnded(Session& session);
    std::shared_ptr<Session> SessionOf(const Request& request);
    void ReapChildren();
    void WatchChildren();

    WebHostConfig config;
    // Concurrency hint 1. Run drives it from one thread, so handlers touching the maps and sets
    // below run one at a time.
    asio::io_context io{1};
    asio::ssl::context tls{asio::ssl::context::tls_server};
    tcp::acceptor acceptor{io};
    server::LoginThrottle throttle;
    // Signed-in sessions, by the SHA-256 hex of their cookie token.
    std::map<std::string, std::shared_ptr<Session>> sessions;
    // Sessions whose worker is still checking the login. When the answer comes, each either moves
    // to sessions or ends.
    std::set<std::shared_ptr<Session>> loggingIn;
    /// Workers whose line was closed and which have not yet ended, by process id.
    std::set<pid_t> ending;
    /// The browser's files gzip-compressed, by path.
    std::map<std::string_view, std::string> gzipped;
    /// Each running worker's upload folder, removed once the worker is reaped however it ended.
    std::map<pid_t, std::string> uploadFolders;

  private:
    asio::signal_set children_;
};

Session::Session(FrontServer::Impl& server, asio::io_context& io, SpawnedWorker worker, std::string userName,
                 std::string from)
    : user(std::move(userName)),
      address(std::move(from)),
      pid(worker.pid),
      server_(server),
      worker_(io, asio::local::stream_protocol(), worker.fd),
      idle_(io) {}

// Sends the login to the worker as an 'L' frame, arms the login deadline and starts reading. The
// callback runs once, with the worker's answer or, from End, with an empty value.
void Session::Start(const std::string& loginJson, std::function<void(const platform::web::JsonValue&)> loginDone) {
    loginDone_ = std::move(loginDone);
    ToWorker('L', loginJson);
    idle_.expires_after(kLoginTime);
    idle_.async_wait([weak = weak_from_this()](beast::error_code error) {
        // The session is held weakly, so a pending timer does not keep it alive. A wait cancelled
        // by re-arming or by End comes with an error and does nothing.
        if (const auto self = weak.lock(); self && !error) self->End("the login took too long");
    });
    ReadHead();
}

void Session::Touch() {
    // Re-arming cancels the previous wait, so only the latest deadline can end the session.
    idle_.expires_after(server_.config.idleTimeout);
    idle_.async_wait([weak = weak_from_this()](beast::error_code error) {
        if (const auto self = weak.lock(); self && !error) self->End("the session was idle too long");
    });
}

void Session::Attach(const std::shared_ptr<WsConnection>& connection) {
    // A second tab or a reload takes the session over; the page it leaves is closed.
    if (const auto old = browser_.lock(); old && old != connection) old->Close();
    browser_ = connection;
    Touch();
}

void Session::FromBrowser(std::string message) {
    if (ended_) return;
    Touch();
    ToWorker('J', message);
}

void Session::ToBrowser(const std::string& message) {
    if (const auto browser = browser_.lock()) browser->Send(message);
}

// A token is taken once: the entry is erased as it is returned, so fetching the same URL again
// gets nothing.
std::optional<std::pair<std::string, std::string>> Session::TakeDownload(const std::string& token) {
    for (auto it = downloads_.begin(); it != downloads_.end(); ++it)
        if (it->first == token) {
            auto file = std::move(it->second);
            downloads_.erase(it);
            return file;
        }
    return std::nullopt;
}

void Session::Upload(int64_t id, const std::string& extension, const std::string& bytes) {
    Touch();
    platform::web::JsonWriter head;
    head.BeginObject().Key("id").Int(id).Key("ext").String(extension).EndObject();
    std::string payload = head.Take();
    // The 'U' payload is a JSON head, a NUL, then the raw file bytes. The head holds only a number
    // and an extension, so its first NUL marks where the file starts.
    payload += '\0';
    payload += bytes;
    ToWorker('U', payload);
}

void Session::ToWorker(char kind, const std::string& payload) {
    if (ended_) return;
    // The frame is queued whole, so frames never interleave on the socket.
    outbox_.push_back(platform::web::FrameHead(kind, payload.size()) + payload);
    if (!writing_) WriteNext();
}

void Session::WriteNext() {
    if (outbox_.empty() || ended_) {
        writing_ = false;
        return;
    }
    writing_ = true;
    asio::async_write(worker_, asio::buffer(outbox_.front()),
                      [self = shared_from_this()](beast::error_code error, size_t) {
                          self->outbox_.pop_front();
                          // A failed write means the worker's socket is gone, and the session
                          // ends.
                          if (error) return self->End("the session's worker is gone");
                          self->WriteNext();
                      });
}

void Session::ReadHead() {
    asio::async_read(worker_, asio::buffer(head_), [self = shared_from_this()](beast::error_code error, size_t) {
        if (error) return self->WorkerGone(0);
        // Big-endian: the bytes 00 00 00 05 give 5, the kind byte plus 4 body bytes.
        const uint32_t length = (uint32_t{self->head_[0]} << 24) | (uint32_t{self->head_[1]} << 16) |
                                (uint32_t{self->head_[2]} << 8) | self->head_[3];
        // A zero length would leave no room for the kind byte, which the length includes.
        if (length == 0) return self->End("the session's worker sent a malformed frame");
        self->ReadBody(length - 1);
    });
}

void Session::ReadBody(uint32_t length) {
    body_.resize(length);
    asio::async_read(worker_, asio::buffer(body_), [self = shared_from_this()](beast::error_code error, size_t) {
        if (error) return self->WorkerGone(0);
        // The body is moved out and cleared, so body_ starts empty for the next frame. Reading
        // goes on only while the session lives.
        self->FromWorker(static_cast<char>(self->head_[4]), std::move(self->body_));
        self->body_.clear();
        if (!self->ended_) self->ReadHead();
    });
}

void Session::WorkerGone(int tries) {
    // Reaps first. If the worker has already exited, ReapChildren ends this session with the
    // worker's status, and the check below returns.
    server_.ReapChildren();
    if (ended_) return;
    // A process closes its files a moment before it can be reaped.
    if (tries >= 40) return End("the session's worker ended");
    auto timer = std::make_shared<asio::steady_timer>(worker_.get_executor(), std::chrono::milliseconds(50));
    // The timer is owned by its own handler's capture and lives until it fires.
    timer->async_wait([self = shared_from_this(), timer, tries](beast::error_code) { self->WorkerGone(tries + 1); });
}

void Session::FromWorker(char kind, std::string payload) {
    // 'J' goes to the page as is, 'L' is the login answer, delivered once, and 'F' is a download.
    // Other kinds are ignored.
    if (kind == 'J') {
        ToBrowser(payload);
    } else if (kind == 'L' && loginDone_) {
        const auto answer = platform::web::ParseJson(payload);
        auto done = std::move(loginDone_);
        loginDone_ = nullptr;
        // An answer that does not parse counts as empty, and Login reads an empty answer as not
        // accepted.
        done(answer ? *answer : platform::web::JsonValue());
    } else if (kind == 'F') {
        const size_t end = payload.find('\0');
        // A file frame with no NUL between the name and the bytes is dropped.
        if (end == std::string::npos) return;
        std::string name = payload.substr(0, end);
        const std::string token = RandomToken();
        downloads_.emplace_back(token, std::make_pair(name, payload.substr(end + 1)));
        while (downloads_.size() > kMostDownloads) downloads_.pop_front();
        platform::web::JsonWriter out;
        out.BeginObject().Key("t").String("file").Key("url").String("/download/" + token).Key("name").String(name).EndObject();
        ToBrowser(out.Take());
    }
}

// Only the first call does anything; later calls return at once.
void Session::End(const std::string& why) {
    if (ended_) return;
    ended_ = true;
    idle_.cancel();
    // A login still waiting is answered empty, so Login refuses it and settles the throttle as not
    // counted.
    if (loginDone_) {
        auto done = std::move(loginDone_);
        loginDone_ = nullptr;
        done(platform::web::JsonValue());
    }
    platform::web::JsonWriter out;
    out.BeginObject().Key("t").String("end").Key("reason").String(why).EndObject();
    ToBrowser(out.Take());
    if (const auto browser = browser_.lock()) browser->Close();
    beast::error_code ignored;
    // Closing the socket fails the pending reads. Their handlers call WorkerGone, which returns
    // early because ended_ is set.
    worker_.close(ignored);
    if (!tokenHash.empty()) FrontServer::Log("session of " + user + " from " + address + " ended: " + why);
    // The session leaves loggingIn and sessions here, so SessionOf and Login's counts stop seeing
    // it.
    server_.SessionEnded(*this);
    // A reaped worker needs no kill, and its pid may already name another process.
    if (exited) return;
    // The worker ends by itself once its line is closed; one that does not is killed.
    server_.ending.insert(pid);
    auto timer = std::make_shared<asio::steady_timer>(server_.io, kWorkerGrace);
    timer->async_wait([timer, worker = pid, &server = server_](beast::error_code) {
        // The kill happens only if the pid is still in ending. Reaping removes it, so a worker
        // that ended in time is spared, and so is a later process that reuses its pid.
        if (server.ending.contains(worker)) ::kill(worker, SIGKILL);
    });
}

void FrontServer::Impl::SessionEnded(Session& session) {
    // self keeps the session alive while it is erased from the containers.
    const auto self = session.shared_from_this();
    loggingIn.erase(self);
    if (!session.tokenHash.empty()) sessions.erase(session.tokenHash);
}

void FrontServer::Impl::WatchChildren() {
    // Each SIGCHLD reaps whatever has ended and waits again; a cancelled wait stops the loop.
    children_.async_wait([this](beast::error_code error, int) {
        if (error) return;
        ReapChildren();
        WatchChildren();
    });
}

void FrontServer::Impl::ReapChildren() {
    int status = 0;
    pid_t pid;
    // WNOHANG collects every child that has ended so far without blocking, because one SIGCHLD can
    // stand for several exits.
    while ((pid = ::waitpid(-1, &status, WNOHANG)) > 0) {
        ending.erase(pid);
        // Before the session is told: whoever sees the session end finds the folder gone.
        if (const auto folder = uploadFolders.find(pid); folder != uploadFolders.end()) {
            RemoveUploadFolder(folder->second);
            uploadFolders.erase(folder);
        }
        // A worker that ended on its own (a crash, the memory limit) ends its session only.
        std::vector<std::shared_ptr<Session>> all(loggingIn.begin(), loggingIn.end());
        for (const auto& [hash, session] : sessions) all.push_back(session);
        for (const auto& session : all)
            if (session->pid == pid && !session->exited) {
                // exited is set before End, so End skips the kill timer.
                session->exited = true;
                const std::string how = WIFSIGNALED(status) ? "was killed by signal " + std::to_string(WTERMSIG(status))
                                                            : "ended with status " + std::to_string(WEXITSTATUS(status));
                session->End("the session's worker " + how);
            }
    }
}

// The cookie's token is hashed and looked up; an ended session counts as none.
std::shared_ptr<Session> FrontServer::Impl::SessionOf(const Request& request) {
    const std::string token = CookieOf(request);
    if (token.empty()) return nullptr;
    const auto found = sessions.find(TokenHash(token));
    return found == sessions.end() || found->second->Ended() ? nullptr : found->second;
}

void FrontServer::Impl::Login(const Request& request, const std::string& address, const Reply& reply) {
    if (!SameOrigin(request)) return reply(Refusal(request, http::status::forbidden, "cross-site request refused"));
    const auto body = platform::web::ParseJson(request.body());
    if (!body) return reply(Refusal(request, http::status::bad_request, "the login is no JSON"));
    const std::string user = (*body)["user"].Str();
    const std::string company = (*body)["company"].Str();
    const std::string password = (*body)["password"].Str();
    // Each field must be non-empty: user and company at most 64 bytes, password at most 1024.
    if (user.empty() || user.size() > 64 || company.empty() || company.size() > 64 || password.empty() || password.size() > 1024)
        return reply(Refusal(request, http::status::bad_request, "user, company and password are needed"));
    std::string key = user;
    // The user is upper-cased for the session, the per-user count and the throttle key, so "abc"
    // and "ABC" count as one user.
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Logins still being checked count too, or several at once would pass the cap together.
    int ofUser = 0;
    for (const auto& [hash, session] : sessions) ofUser += session->user == key ? 1 : 0;
    for (const auto& session : loggingIn) ofUser += session->user == key ? 1 : 0;
    // The checks run in order: total sessions, this user's sessions, logins in progress, then the
    // throttle. An earlier refusal returns before Admit is asked.
    if (static_cast<int>(sessions.size() + loggingIn.size()) >= config.maxSessions)
        return reply(Refusal(request, http::status::service_unavailable, "too many sessions; try again later"));
    if (ofUser >= config.maxSessionsPerUser)
        return reply(Refusal(request, http::status::too_many_requests, "this user has too many sessions open"));
    if (static_cast<int>(loggingIn.size()) >= config.maxLoginChecks)
        return reply(Refusal(request, http::status::service_unavailable, "too many logins at once; try again later"));
    // An admitted login is settled either below, when no worker starts, or in the callback, with
    // the worker's answer or End's empty one.
    if (!throttle.Admit(key, address))
        return reply(Refusal(request, http::status::too_many_requests,
                             "too many failed logins of this user or from this address; try again later"));
    std::string error;
    const std::string uploads = MakeUploadFolder();
    // No worker is spawned when the folder could not be made; SpawnWorker fills error when it
    // fails.
    const std::optional<SpawnedWorker> worker =
        uploads.empty() ? std::nullopt : SpawnWorker(config.workerMemoryMB, uploads, error);
    if (!worker) {
        throttle.Settle(key, address, server::LoginThrottle::Outcome::NotCounted);
        Log(uploads.empty() ? "cannot make a folder for a session's uploads" : error);
        RemoveUploadFolder(uploads);
        return reply(Refusal(request, http::status::service_unavailable, "the server cannot start a session now"));
    }
    // The folder is recorded by pid, so reaping removes it however the worker ends.
    uploadFolders[worker->pid] = uploads;
    auto session = std::make_shared<Session>(*this, io, *worker, key, address);
    loggingIn.insert(session);
    platform::web::JsonWriter login;
    // The worker gets the user as typed; the upper-cased form serves only the front.
    login.BeginObject().Key("user").String(user).Key("company").String(company).Key("password").String(password).EndObject();
    // request belongs to Handle's call and is gone when the answer comes, so only its version and
    // keep-alive are kept. The reply is built on a blank request of that shape.
    const bool keepAlive = request.keep_alive();
    const unsigned version = request.version();
    session->Start(login.Take(), [this, session, reply, key, address, keepAlive, version](const platform::web::JsonValue& answer) {
        Request shape;
        shape.version(version);
        shape.keep_alive(keepAlive);
        const bool accepted = answer["ok"].Bool();
        // A failed login counts against the throttle only when the answer marks it as a guess.
        // Other refusals, timeouts and ended sessions count nothing.
        throttle.Settle(key, address,
                        accepted                 ? server::LoginThrottle::Outcome::Succeeded
                        : answer["guess"].Bool() ? server::LoginThrottle::Outcome::Failed
                                                 : server::LoginThrottle::Outcome::NotCounted);
        loggingIn.erase(session);
        // A refused login ends the session, which stops the worker, and the refusal carries the
        // worker's reason or "the login failed".
        if (!accepted || session->Ended()) {
            const std::string reason = answer["reason"].Str().empty() ? "the login failed" : answer["reason"].Str();
            Log("login of " + key + " from " + address + " refused: " + reason);
            session->End("the login was refused");
            return reply(Refusal(shape, http::status::forbidden, reason));
        }
        const std::string token = RandomToken();
        // Only the hash is kept; the raw token goes to the browser alone, in the cookie.
        session->tokenHash = TokenHash(token);
        sessions[session->tokenHash] = session;
        // Switches the timer from the login deadline to the idle deadline.
        session->Touch();
        Log("session of " + key + " from " + address + " started (worker " + std::to_string(session->pid) + ")");
        Response response = JsonResponse(shape, http::status::ok, R"({"ok":true})");
        response.set(http::field::set_cookie,
                     std::string(kCookie) + "=" + token + "; Secure; HttpOnly; SameSite=Strict; Path=/");
        reply(std::move(response));
    });
}

void FrontServer::Impl::Handle(Request request, const std::string& address, const Reply& reply) {
    const std::string target(request.target().data(), request.target().size());
    // Routing ignores the query string: "/upload?id=3" routes as "/upload".
    const std::string path = target.substr(0, target.find('?'));
    if (request.method() == http::verb::post && path == "/login") return Login(request, address, reply);
    if (request.method() == http::verb::post && path == "/logout") {
        if (!SameOrigin(request)) return reply(Refusal(request, http::status::forbidden, "cross-site request refused"));
        // Logout answers ok and clears the cookie even when there is no session.
        if (const auto session = SessionOf(request)) session->End("the user logged out");
        Response response = JsonResponse(request, http::status::ok, R"({"ok":true})");
        // Max-Age=0 makes the browser drop the cookie.
        response.set(http::field::set_cookie, std::string(kCookie) + "=; Secure; HttpOnly; SameSite=Strict; Path=/; Max-Age=0");
        return reply(std::move(response));
    }
    if (request.method() == http::verb::post && path == "/upload") {
        if (!SameOrigin(request)) return reply(Refusal(request, http::status::forbidden, "cross-site request refused"));
        const auto session = SessionOf(request);
        if (!session) return reply(Refusal(request, http::status::unauthorized, "not signed in"));
        std::string named = QueryValue(target, "ext");
        for (char& c : named) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The extension in the query chooses only among the text kinds; workbooks are known by
        // their bytes.
        const std::string kind = UploadKind(request.body(), named);
        if (kind.empty())
            return reply(Refusal(request, http::status::unsupported_media_type,
                                 "only Excel workbooks (.xlsx, .xls) and text tables (.csv, .txt) can be uploaded"));
        const std::string id = QueryValue(target, "id");
        // At most 9 digits, so stoll cannot overflow: "123" passes, while "", "-1" and
        // "1234567890" are refused.
        if (id.empty() || id.size() > 9 || id.find_first_not_of("0123456789") != std::string::npos)
            return reply(Refusal(request, http::status::bad_request, "the upload names no field"));
        session->Upload(std::stoll(id), kind, request.body());
        Log("session of " + session->user + " uploaded " + std::to_string(request.body().size()) + " bytes");
        return reply(JsonResponse(request, http::status::ok, R"({"ok":true})"));
    }
    // Everything below only reads: GET and HEAD pass, other methods are refused.
    if (request.method() != http::verb::get && request.method() != http::verb::head)
        return reply(Refusal(request, http::status::method_not_allowed, "not allowed"));
    if (path == "/session") {
        const auto session = SessionOf(request);
        if (!session) return reply(Refusal(request, http::status::unauthorized, "not signed in"));
        platform::web::JsonWriter out;
        out.BeginObject().Key("ok").Bool(true).Key("user").String(session->user).EndObject();
        return reply(JsonResponse(request, http::status::ok, out.Take()));
    }
    if (path.rfind("/download/", 0) == 0) {
        const auto session = SessionOf(request);
        if (!session) return reply(Refusal(request, http::status::unauthorized, "not signed in"));
        // substr(10) drops "/download/", which is 10 characters, and leaves the token.
        const auto file = session->TakeDownload(path.substr(10));
        if (!file) return reply(Refusal(request, http::status::not_found, "no such file"));
        Response response = MakeResponse(request, http::status::ok, file->second, "application/octet-stream");
        // The name goes in filename*, so a name outside ASCII survives.
        response.set(http::field::content_disposition, "attachment; filename*=UTF-8''" + DispositionName(file->first));
        return reply(std::move(response));
    }
    // "/" serves /index.html; any other path must name a built-in asset.
    if (const Asset* asset = FindAsset(path == "/" ? "/index.html" : path)) {
        const auto accepted = request.find(http::field::accept_encoding);
        const bool gzip = accepted != request.end() &&
                          AcceptsGzip(std::string_view(accepted->value().data(), accepted->value().size()));
        // gzipped was filled for every asset at construction, so at() finds the path.
        Response response = MakeResponse(request, http::status::ok,
                                         std::string(gzip ? std::string_view(gzipped.at(asset->path)) : asset->body),
                                         asset->type);
        // Vary tells caches that the body depends on Accept-Encoding.
        response.set(http::field::vary, "Accept-Encoding");
        if (gzip) response.set(http::field::content_encoding, "gzip");
        return reply(std::move(response));
    }
    reply(Refusal(request, http::status::not_found, "not found"));
}

void FrontServer::Impl::Upgrade(TlsStream stream, Request request) {
    const auto session = SessionOf(request);
    if (!session || !SameOrigin(request)) {
        // No session or another site's page: refused before any WebSocket exists.
        auto refused = std::make_shared<std::pair<TlsStream, Response>>(
            std::move(stream), Refusal(request, session ? http::status::forbidden : http::status::unauthorized,
                                       session ? "cross-site request refused" : "not signed in"));
        // The refusal closes the connection, so no further request is read on it.
        refused->second.keep_alive(false);
        // The pair owns the stream and the response, and the handlers keep it alive until the TLS
        // shutdown is done.
        http::async_write(refused->first, refused->second, [refused](beast::error_code, size_t) {
            refused->first.async_shutdown([refused](beast::error_code) {});
        });
        return;
    }
    // The WebSocket owns the TLS stream from here, and Accept attaches it to the session once the
    // handshake succeeds.
    std::make_shared<WsConnection>(std::move(stream), config.maxMessageBytes)->Accept(std::move(request), session);
}

/// One TLS connection until it upgrades to a WebSocket or closes.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
  public:
    HttpConnection(tcp::socket socket, FrontServer::Impl& server)
        : stream_(std::move(socket), server.tls), server_(server) {
        beast::error_code error;
        const auto peer = beast::get_lowest_layer(stream_).socket().remote_endpoint(error);
        // The throttle key, an IPv4 address or an IPv6 /64. It is "?" when the peer cannot be
        // read, so all such clients share one key.
        address_ = error ? "?" : AddressKey(peer.address());
    }

    void Start() {
        // When the handshake fails, the handler returns without reading and drops the last
        // reference to this connection.
        beast::get_lowest_layer(stream_).expires_after(kHandshakeTime);
        stream_.async_handshake(asio::ssl::stream_base::server, [self = shared_from_this()](beast::error_code error) {
            if (!error) self->Read();
        });
    }

  private:
    void Read() {
        // A fresh parser for each request, with its limits set before reading.
        parser_.emplace();
        // A body over maxUploadBytes ends the read with body_limit, which RefuseTooLarge answers.
        parser_->body_limit(server_.config.maxUploadBytes);
        parser_->header_limit(16 * 1024);
        beast::get_lowest_layer(stream_).expires_after(kRequestTime);
        http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code error, size_t) {
            if (error == http::error::body_limit) return self->RefuseTooLarge();
            if (error) return;
            Request request = self->parser_->release();
            if (websocket::is_upgrade(request)) {
                // The WebSocket sets its own timeouts; the stream moves out, and this connection
                // is done.
                beast::get_lowest_layer(self->stream_).expires_never();
                return self->server_.Upgrade(std::move(self->stream_), std::move(request));
            }
            // No deadline while Handle works: a login waits up to kLoginTime for the worker before
            // replying.
            beast::get_lowest_layer(self->stream_).expires_never();
            self->server_.Handle(std::move(request), self->address_, [self](Response response) {
                auto shared = std::make_shared<Response>(std::move(response));
                // shared keeps the response alive until the write completes.
                beast::get_lowest_layer(self->stream_).expires_after(kRequestTime);
                http::async_write(self->stream_, *shared, [self, shared](beast::error_code error, size_t) {
                    if (error) return;
                    // A keep-alive connection reads its next request; any other is shut down.
                    if (shared->keep_alive())
                        self->Read();
                    else
                        self->stream_.async_shutdown([self](beast::error_code) {});
                });
            });
        });
    }

    // Said before the connection closes: the rest of the body is not read.
    void RefuseTooLarge() {
        Request shape;
        // The request was never fully read, so the reply uses HTTP/1.1.
        shape.version(11);
        auto response = std::make_shared<Response>(Refusal(
            shape, http::status::payload_too_large,
            "the file is larger than " + std::to_string(server_.config.maxUploadBytes / (1024 * 1024)) + " MiB"));
        response->keep_alive(false);
        beast::get_lowest_layer(stream_).expires_after(kRequestTime);
        http::async_write(stream_, *response, [self = shared_from_this(), response](beast::error_code, size_t) {
            self->stream_.async_shutdown([self](beast::error_code) {});
        });
    }

    TlsStream stream_;
    FrontServer::Impl& server_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::string address_;
};

void FrontServer::Impl::Accept() {
    acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
        // After Stop closes the acceptor, the pending accept completes, and returning here ends
        // the loop.
        if (!acceptor.is_open()) return;
        if (!error) std::make_shared<HttpConnection>(std::move(socket), *this)->Start();
        Accept();
    });
}

FrontServer::FrontServer(WebHostConfig config) : impl_(std::make_unique<Impl>(std::move(config))) {
    // The certificate and key are loaded into the TLS context before any connection is accepted.
    server::ConfigureServerTls(impl_->tls.native_handle(), impl_->config.certificateFile, impl_->config.privateKeyFile);
}

FrontServer::~FrontServer() {
    // Copies of the containers are walked, because End erases each session from them.
    for (const auto& [hash, session] : std::map(impl_->sessions)) session->End("the web host stopped");
    for (const auto& session : std::set(impl_->loggingIn)) session->End("the web host stopped");
}

int FrontServer::Listen() {
    // Folders of workers whose front was killed before it could remove them.
    if (const int swept = SweepUploadFolders(); swept > 0)
        Log("removed " + std::to_string(swept) + " upload folder(s) of ended sessions");
    beast::error_code error;
    const auto address = asio::ip::make_address(impl_->config.address, error);
    if (error) throw server::EServerConfigError("the web host's address " + impl_->config.address + " is no address");
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(impl_->config.port));
    impl_->acceptor.open(endpoint.protocol());
    // reuse_address lets a restarted front bind the port while old connections to it linger.
    impl_->acceptor.set_option(asio::socket_base::reuse_address(true));
    impl_->acceptor.bind(endpoint, error);
    if (error)
        throw server::EServerConfigError("cannot listen on " + impl_->config.address + ":" +
                                         std::to_string(impl_->config.port) + ": " + error.message());
    impl_->acceptor.listen();
    impl_->Accept();
    impl_->WatchChildren();
    // Returns the bound port, which the system chooses when the configured port is 0.
    return impl_->acceptor.local_endpoint().port();
}

void FrontServer::Run(bool stopOnSignals) {
    asio::signal_set stops(impl_->io);
    if (stopOnSignals) {
        stops.add(SIGINT);
        stops.add(SIGTERM);
        stops.async_wait([this](beast::error_code error, int) {
            if (!error) Stop();
        });
    }
    // Returns when WaitForWorkers stops the io_context, or when no work is left.
    impl_->io.run();
}

void FrontServer::WaitForWorkers(std::chrono::milliseconds left) {
    // The workers have their grace; once they are gone, or it is over, nothing is left to run.
    if (impl_->ending.empty() || left.count() <= 0) return impl_->io.stop();
    auto timer = std::make_shared<asio::steady_timer>(impl_->io, std::chrono::milliseconds(50));
    timer->async_wait([this, timer, left](beast::error_code) { WaitForWorkers(left - std::chrono::milliseconds(50)); });
}

void FrontServer::Stop() {
    // Posted, so the shutdown runs on the io thread whichever thread calls Stop.
    asio::post(impl_->io, [this] {
        beast::error_code ignored;
        impl_->acceptor.close(ignored);
        for (const auto& [hash, session] : std::map(impl_->sessions)) session->End("the web host stopped");
        for (const auto& session : std::set(impl_->loggingIn)) session->End("the web host stopped");
        // One second past the workers' grace, so their kill timers fire before io stops.
        WaitForWorkers(kWorkerGrace + std::chrono::seconds(1));
    });
}

}  // namespace web
