/*
 * Holds the shell's socket connection to the application server for one user, company and program.
 * Server fetches the remote server object and turns transport failures into ELoginRefused. Connect
 * logs in once and remembers success, and Call connects before invoking a server method.
 * AskBeforeConnect invokes a method without logging in. A refused Connect closes the socket and
 * throws ELoginRefused with the server's reason or a text for its answer code.
 */
#include "host/helm/services/ServerConnection.h"

#include "host/helm/services/Manager.h"
#include "platform/automation/Dispatch.h"
#include "platform/db/SocketConnection.h"

namespace helm {
namespace {

// The remote data module every job connects to.
constexpr const char* kRemoteDataModule = "VERAR01I.Class1";

// Connect's answers other than 0 (accepted), as the server numbers them.
std::string RefusalText(int answer, const ServerConnection& who) {
    // Answer 3 names both the company and its database; codes other than 1 to 4 fall to the
    // general text with the number, such as "(answer 7)".
    switch (answer) {
        case 1:
            return "The application server does not know the user \"" + who.UserId() + "\".";
        case 2:
            return "The program \"" + who.ProgramId() + "\" is not defined on the application server.";
        case 3:
            return "The application server has no company \"" + who.CompanyId() + "\" with the database \"" +
                   who.CompanyDb() + "\".";
        case 4:
            return "The user \"" + who.UserId() + "\" may not run the program \"" + who.ProgramId() + "\".";
        default:
            return "The application server refused the login of \"" + who.UserId() + "\" (answer " +
                   std::to_string(answer) + ").";
    }
}

// The server's reason said once, after whom it refused.
ELoginRefused LoginRefused(const ServerConnection& who, const platform::Exception& refusal) {
    return ELoginRefused("The application server refused the login of \"" + who.UserId() +
                         "\": " + refusal.Message());
}

}  // namespace

ServerConnection::ServerConnection(const ShellLogin& login, std::string programId, ServerAddress where)
    : userId_(login.userId),
      companyId_(login.companyId),
      companyDb_(login.companyDb),
      programId_(std::move(programId)),
      socket_(CreateOwned<platform::TSocketConnection>(nullptr)) {
    socket_->SetAddress(where.address);
    socket_->SetPort(where.port);
    socket_->SetServerName(kRemoteDataModule);
}

ServerConnection::~ServerConnection() = default;

platform::Variant ServerConnection::Server() {
    try {
        return socket_->AppServer();
    } catch (const ELoginRefused&) {
        // An ELoginRefused passes through as it is, so it is not rewrapped as an unreachable
        // server.
        throw;
    } catch (const platform::Exception& error) {
        throw ELoginRefused("The application server at " + socket_->Address() +
                            " cannot be reached: " + error.Message());
    }
}

platform::Variant ServerConnection::AskBeforeConnect(std::string_view method,
                                                     std::initializer_list<platform::Variant> args) {
    const platform::Variant server = Server();
    try {
        // No Connect happens here, so a method asked this way runs before the login.
        return platform::OleCall(server, method, args);
    } catch (const platform::Exception& refusal) {
        throw LoginRefused(*this, refusal);
    }
}

void ServerConnection::Connect() {
    // Once connected this returns at once, which lets Call invoke Connect on every call.
    if (connected_) return;
    const platform::Variant server = Server();
    // The login goes as one array argument: program, user, company, database, then true and false.
    std::vector<platform::Variant> request = {
        platform::Variant::ArrayOf({programId_, userId_, companyId_, companyDb_, true, false})};
    int answer = 0;
    try {
        answer = platform::OleCall(server, "Connect", request).AsInteger();
    } catch (const platform::Exception& refusal) {
        // A server bound to the logged-in user refuses other users and companies outright.
        socket_->Close();
        throw LoginRefused(*this, refusal);
    }
    if (answer != 0) {
        // The socket is closed before throwing, and connected_ stays false, so no connection is
        // kept for a refused login.
        socket_->Close();
        throw ELoginRefused(RefusalText(answer, *this));
    }
    connected_ = true;
}

platform::Variant ServerConnection::Call(std::string_view method, std::vector<platform::Variant>& args) {
    Connect();
    return platform::OleCall(socket_->AppServer(), method, args);
}

platform::Variant ServerConnection::Call(std::string_view method,
                                         std::initializer_list<platform::Variant> args) {
    // The vector overload takes its arguments by non-const reference, so the list is first copied
    // into a local vector.
    std::vector<platform::Variant> copies(args);
    return Call(method, copies);
}

}  // namespace helm
