/*
 * Keeps one client's login state, built on a shared backend and an optional bound network user.
 * Connect must run first: it calls CheckAccess, which opens the system connection and reads the
 * access version. It then fills the identity, server data, rights and company connection, and only
 * then sets connected_. CheckAccess runs before later calls and reads the binding and the
 * connection again when the version changed. It can end the session for good (ended_) or
 * disconnect it, and every accessor that needs the identity throws while the session is
 * unconnected.
 */
#include "server/module/Session.h"

#include "platform/core/AnsiString.h"
#include "server/services/NetworkLogins.h"
#include "server/services/ServerData.h"
#include "server/storage/AccessVersion.h"
#include "server/storage/Backend.h"
#include "server/storage/Database.h"
#include "server/storage/StorageErrors.h"

#include <algorithm>

namespace server {

Session::Session(std::shared_ptr<Backend> backend, std::optional<NetworkUser> boundTo)
    : backend_(std::move(backend)), boundTo_(std::move(boundTo)) {}

Session::~Session() = default;

void Session::RequireBoundTo(std::string_view userId, std::string_view companyId) const {
    // Unbound sessions accept any user and company.
    if (!boundTo_) return;
    // The user id must match exactly (case-sensitive), and the company must appear verbatim in the
    // granted list, unlike RequireCompany's case-insensitive check.
    if (userId != boundTo_->userId)
        throw ERequestRefused("this connection is logged in as \"" + boundTo_->userId + "\", not as \"" +
                              std::string(userId) + "\"");
    if (std::ranges::find(boundTo_->companies, companyId) == boundTo_->companies.end())
        throw ERequestRefused("the user \"" + boundTo_->userId + "\" may not work in the company \"" +
                              std::string(companyId) + "\"");
}

std::unique_ptr<Database> Session::OpenSystem() const {
    return backend_->OpenSystem();
}

std::unique_ptr<Database> Session::OpenCompany(std::string_view databaseName) const {
    return backend_->OpenCompany(databaseName);
}

LoginResult Session::Connect(const ConnectRequest& request) {
    // Cleared first so that a refused login or any exception below leaves even a previously
    // connected session unconnected.
    connected_ = false;
    // The version is read before the login and the rights: whatever changes after it, the next
    // call reads again.
    CheckAccess();
    RequireBoundTo(request.userId, request.companyId);
    // CheckLogin dereferences system_, which the CheckAccess call above opened when it was
    // missing.
    const Login login = CheckLogin(*system_, request);
    if (login.result != LoginResult::Accepted) return login.result;
    const std::string serverData = BuildServerData(*system_, request.userId, request.programId);
    if (!GrantsProgram(ServerDataValue(serverData, "POWER_DATA"))) return LoginResult::NoRight;

    // The company connection is kept when the new login names the same database as before;
    // otherwise it is reopened and the readers are dropped, so CompanyReader reopens them lazily
    // on the new database.
    if (!company_ || identity_.companyDb != login.companyDb) {
        company_ = backend_->OpenCompany(login.companyDb);
        for (auto& reader : readers_) reader.reset();
    }
    // companyDb comes from the login, not from the request, so it holds the system database's
    // spelling.
    identity_ = {request.programId, request.userId, request.companyId, login.companyDb};
    // Every write of the session's transactions names its user and program in the history; a
    // client has no say in it.
    company_->SetWriter(HistoryWriter{request.userId, request.programId});
    serverData_ = serverData;
    // Must follow the assignment of serverData_, because ServerValue reads the stored member.
    rights_ = ProgramRights::Decode(ServerValue("POWER_DATA"));
    connected_ = true;
    return LoginResult::Accepted;
}

void Session::CheckAccess() {
    // Once ended, every later call fails with the same reason before anything is read.
    if (ended_) throw ESessionEnded(*ended_);
    if (!system_) system_ = backend_->OpenSystem();
    const int64_t version = ReadAccessVersion(*system_);
    // accessVersion_ starts at -1, so the first call reads everything unless the stored version is
    // -1 too.
    if (version == accessVersion_) return;
    // The version is stored before the reads that may throw; a throw leaves the session ended or
    // unconnected, so there is nothing to read again for that version.
    accessVersion_ = version;
    // The binding is read first: a user who may no longer log in ends the session before his
    // connection is checked.
    if (boundTo_) ReadBindingAgain();
    if (connected_) ReadConnectionAgain();
}

void Session::ReadBindingAgain() {
    LoginState state = ReadLoginState(*system_, boundTo_->userId);
    if (!state.mayLogIn) {
        connected_ = false;
        ended_ = "the user \"" + boundTo_->userId + "\" may no longer log in: the session ends";
        throw ESessionEnded(*ended_);
    }
    // Fresh grants replace the old ones, so later RequireBoundTo and ReadConnectionAgain checks
    // use them.
    boundTo_->companies = std::move(state.companies);
}

void Session::ReadConnectionAgain() {
    const ConnectRequest request{identity_.programId, identity_.userId, identity_.companyId,
                                 identity_.companyDb};
    // Disconnect throws, so none of the checks after it run for a lost company.
    if (boundTo_ && std::ranges::find(boundTo_->companies, identity_.companyId) == boundTo_->companies.end())
        Disconnect("the user \"" + identity_.userId + "\" may no longer work in the company \"" +
                   identity_.companyId + "\"");
    const Login login = CheckLogin(*system_, request);
    // The database is compared case-insensitively here, while Connect's decision to reopen
    // compares it exactly.
    if (login.result != LoginResult::Accepted || !platform::SameText(login.companyDb, identity_.companyDb))
        Disconnect("the login of \"" + identity_.userId + "\" for program " + identity_.programId +
                   " no longer holds");
    serverData_ = BuildServerData(*system_, identity_.userId, identity_.programId);
    rights_ = ProgramRights::Decode(ServerValue("POWER_DATA"));
    // Staying connected needs CanQuery, whereas Connect asked GrantsProgram of the POWER_DATA
    // value.
    if (!rights_.CanQuery())
        Disconnect("user " + identity_.userId + " has no rights for program " + identity_.programId);
}

void Session::Disconnect(const std::string& why) {
    connected_ = false;
    throw ERequestRefused(why + "; connect again");
}

void Session::RequireConnected() const {
    if (!connected_) throw ERequestRefused("not connected: call Connect first");
}

const Identity& Session::Who() const {
    RequireConnected();
    return identity_;
}

const std::string& Session::ServerData() const {
    RequireConnected();
    return serverData_;
}

std::string Session::ServerValue(std::string_view name) const {
    // No connection check, because Connect reads values before connected_ is set.
    return ServerDataValue(serverData_, name);
}

const ProgramRights& Session::Rights() const {
    RequireConnected();
    return rights_;
}

void Session::RequireQueryRight() const {
    // Rights() throws first when not connected, so identity_ is only quoted for a connected
    // session.
    if (!Rights().CanQuery())
        throw ERequestRefused("user " + identity_.userId + " has no rights for program " +
                              identity_.programId);
}

Database& Session::System() {
    RequireConnected();
    return *system_;
}

Database& Session::Company() {
    RequireConnected();
    return *company_;
}

Database& Session::CompanyReader(ReadLane lane) {
    RequireConnected();
    // The lane's value indexes readers_, so kReadLanes must cover every ReadLane; a reader is
    // opened on first use on the connected database.
    std::unique_ptr<Database>& reader = readers_[static_cast<size_t>(lane)];
    if (!reader) reader = backend_->OpenCompany(identity_.companyDb);
    return *reader;
}

void Session::RequireCompany(std::string_view companyId) const {
    // The company is compared case-insensitively, while RequireUser compares exactly.
    if (!platform::SameText(companyId, Who().companyId))
        throw ERequestRefused("company \"" + std::string(companyId) + "\" is not the connected company");
}

void Session::RequireUser(std::string_view userId) const {
    if (userId != Who().userId)
        throw ERequestRefused("user \"" + std::string(userId) + "\" is not the connected user");
}

void Session::RequireCompanyDb(std::string_view companyDb) const {
    if (!platform::SameText(companyDb, Who().companyDb))
        throw ERequestRefused("database \"" + std::string(companyDb) +
                              "\" is not the connected company's database");
}

}  // namespace server
