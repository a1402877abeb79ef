#pragma once
// The shell's own connection to the application server's remote data module, for the logged-in
// user. The server's Connect names a program, and the rights it grants (TransactionSQL, for one)
// belong to that program, so a connection serves one program: the job the shell opens. A shell that
// starts another job opens another connection for it.
//
// At the address "127.0.0.1" the module is created in this process (the server objects must be
// registered with the ProgID factory); any other address goes through the socket transport.

#include "host/helm/services/OwnedObject.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Variant.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TSocketConnection;
}

namespace helm {

struct ShellLogin;

/// The server refused the login, or could not be reached; the message says which and why.
using ELoginRefused = platform::NamedException<"ELoginRefused">;

struct ServerAddress {
    std::string address = "127.0.0.1";
    int port = 211;
};

class ServerConnection {
  public:
    ServerConnection(const ShellLogin& login, std::string programId, ServerAddress where = {});
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    /// Logs in when not logged in yet; ELoginRefused when the server refuses (unknown user, program,
    /// company or company database) or cannot be reached.
    void Connect();
    bool Connected() const { return connected_; }

    const std::string& UserId() const { return userId_; }
    const std::string& CompanyId() const { return companyId_; }
    const std::string& CompanyDb() const { return companyDb_; }
    const std::string& ProgramId() const { return programId_; }

    /// Asks the server something it answers before any program is connected (UserPrograms,
    /// CompanyDatabase); ELoginRefused, naming why, when the server cannot be reached or refuses.
    platform::Variant AskBeforeConnect(std::string_view method,
                                       std::initializer_list<platform::Variant> args);

    /// Calls a method of the remote data module, logging in first; by-reference results come back
    /// in `args`. The server's errors reach the caller as they are.
    platform::Variant Call(std::string_view method, std::vector<platform::Variant>& args);
    platform::Variant Call(std::string_view method, std::initializer_list<platform::Variant> args);

  private:
    /// The server object; ELoginRefused when it cannot be reached.
    platform::Variant Server();

    std::string userId_;
    std::string companyId_;
    std::string companyDb_;
    std::string programId_;
    OwnedObject<platform::TSocketConnection> socket_;
    bool connected_ = false;
};

}  // namespace helm
