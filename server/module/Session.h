#pragma once
// One client's session with the remote data module: who connected (program, user, company) after a
// successful Connect, the connections the module works on, and the rights the user holds. Every call
// asks the session first (CheckAccess), so nothing runs for a client that has not connected, and
// nothing runs on rights or a login that an administrator has withdrawn since.

#include "server/module/ProgramRights.h"
#include "server/services/Login.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class Backend;
class Database;

/// Who a connected client is.
struct Identity {
    std::string programId;
    std::string userId;
    std::string companyId;
    /// As the system database spells it.
    std::string companyDb;
};

/// The reader connections of a session (Session::CompanyReader).
enum class ReadLane { Main, Colours, Schemes };
inline constexpr size_t kReadLanes = 3;

/// The user a network connection logged in as, with his password, and the companies he may reach.
struct NetworkUser {
    std::string userId;
    std::vector<std::string> companies;
};

class Session {
  public:
    /// A session of a client of the same process trusts the identity Connect names; one of a
    /// network connection is bound to the user who logged in and to his companies.
    explicit Session(std::shared_ptr<Backend> backend, std::optional<NetworkUser> boundTo = std::nullopt);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    /// Checks the login; when accepted opens the company's connections and reads the user's server
    /// data and rights. A user whose permission does not grant the program is refused (NoRight).
    /// Any other answer leaves the session unconnected, even one connected before. A bound session
    /// refuses (ERequestRefused) another user or a company not granted to him.
    LoginResult Connect(const ConnectRequest& request);
    /// Asked before every call: when anything that says who may do what changed since the last
    /// call (AccessVersion.h), reads the login, the company grant and the rights again. The session
    /// of a network user who is disabled or lost his password ends (ESessionEnded, for this and
    /// every later call); a connected session whose user lost the company or the program's rights is
    /// no longer connected (ERequestRefused).
    void CheckAccess();
    /// ERequestRefused when the session is bound to another user or the user may not reach the
    /// company; nothing for a session of the same process.
    void RequireBoundTo(std::string_view userId, std::string_view companyId) const;
    /// Whether the session ended for good (CheckAccess): its connection should close.
    bool Ended() const { return ended_.has_value(); }
    /// A new connection to the system database.
    std::unique_ptr<Database> OpenSystem() const;
    /// A new connection to a company database.
    std::unique_ptr<Database> OpenCompany(std::string_view databaseName) const;
    bool Connected() const { return connected_; }

    /// The connected client; ERequestRefused when there is none.
    const Identity& Who() const;
    /// SvrData's name=value lines.
    const std::string& ServerData() const;
    /// One value of the server data ("M11_TABLE"), empty when absent.
    std::string ServerValue(std::string_view name) const;
    const ProgramRights& Rights() const;
    /// ERequestRefused unless the user may read the program's rows.
    void RequireQueryRight() const;

    Database& System();
    /// The company database for writes and service calls.
    Database& Company();
    /// The company database for providers' read positions: connections of their own, so that a
    /// rollback of an apply never aborts an open cursor. An unfinished read keeps its connection in
    /// the snapshot it began with, so providers whose positions stay open side by side read on lanes
    /// of their own; sharing one, each would hold the other's next query in the past.
    Database& CompanyReader(ReadLane lane = ReadLane::Main);

    /// ERequestRefused unless the value names the connected company, user or company database.
    void RequireCompany(std::string_view companyId) const;
    void RequireUser(std::string_view userId) const;
    void RequireCompanyDb(std::string_view companyDb) const;

  private:
    void RequireConnected() const;
    /// Reads the bound user's login again; ends the session when he may not log in any more.
    void ReadBindingAgain();
    /// Reads the connected user's login and rights again; disconnects when they no longer hold.
    void ReadConnectionAgain();
    /// Leaves the session unconnected and refuses the call that found out why.
    [[noreturn]] void Disconnect(const std::string& why);

    std::shared_ptr<Backend> backend_;
    std::optional<NetworkUser> boundTo_;
    /// ACCESS_VERSION as the session last read it; -1 before the first call.
    int64_t accessVersion_ = -1;
    /// Why the session ended, once it did.
    std::optional<std::string> ended_;
    bool connected_ = false;
    Identity identity_;
    std::string serverData_;
    ProgramRights rights_;
    std::unique_ptr<Database> system_;
    std::unique_ptr<Database> company_;
    std::array<std::unique_ptr<Database>, kReadLanes> readers_;
};

}  // namespace server
