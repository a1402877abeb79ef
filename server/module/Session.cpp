#include "server/module/Session.h"

#include "platform/core/AnsiString.h"
#include "server/services/ServerData.h"
#include "server/storage/Backend.h"
#include "server/storage/Database.h"
#include "server/storage/StorageErrors.h"

#include <algorithm>

namespace server {

Session::Session(std::shared_ptr<Backend> backend, std::optional<NetworkUser> boundTo)
    : backend_(std::move(backend)), boundTo_(std::move(boundTo)) {}

Session::~Session() = default;

void Session::RequireBoundTo(std::string_view userId, std::string_view companyId) const {
    if (!boundTo_) return;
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
    connected_ = false;
    RequireBoundTo(request.userId, request.companyId);
    if (!system_) system_ = backend_->OpenSystem();
    const Login login = CheckLogin(*system_, request);
    if (login.result != LoginResult::Accepted) return login.result;

    if (!company_ || identity_.companyDb != login.companyDb) {
        company_ = backend_->OpenCompany(login.companyDb);
        for (auto& reader : readers_) reader.reset();
    }
    identity_ = {request.programId, request.userId, request.companyId, login.companyDb};
    serverData_ = BuildServerData(*system_, request.userId, request.programId);
    rights_ = ProgramRights::Decode(ServerValue("POWER_DATA"));
    connected_ = true;
    return LoginResult::Accepted;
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
    std::string_view lines = serverData_;
    while (!lines.empty()) {
        const size_t end = lines.find("\r\n");
        const std::string_view line = lines.substr(0, end);
        const size_t equals = line.find('=');
        if (equals != std::string_view::npos && platform::SameText(line.substr(0, equals), name))
            return std::string(line.substr(equals + 1));
        lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 2);
    }
    return "";
}

const ProgramRights& Session::Rights() const {
    RequireConnected();
    return rights_;
}

void Session::RequireQueryRight() const {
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
    std::unique_ptr<Database>& reader = readers_[static_cast<size_t>(lane)];
    if (!reader) reader = backend_->OpenCompany(identity_.companyDb);
    return *reader;
}

void Session::RequireCompany(std::string_view companyId) const {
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
