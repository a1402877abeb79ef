#pragma once
// The application server inside the shell's process. A client configured with the address "127.0.0.1"
// reaches its server objects through the ProgID factory, so the shell opens the configured storage and
// registers them before any job connects. Other addresses are served by appserverd (RemoteServer).

#include "platform/core/Exceptions.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace server {
class Backend;
}  // namespace server

namespace helm {

/// Why a network login was refused; `wrongPassword` when it counts as a failed guess.
struct NetworkRefusal {
    std::string reason;
    bool wrongPassword = false;
};

/// The configured application server cannot be reached.
using EServerUnreachable = platform::NamedException<"EServerUnreachable">;

class InProcessServer {
  public:
    /// Opens the server's configured storage and registers the server objects; EServerUnreachable when
    /// the server installation cannot be opened.
    InProcessServer();
    /// Unregisters the server objects.
    ~InProcessServer();

    /// The check appserverd makes of a user who is not at this machine (the web host's): the
    /// password (UTF-8) against its Argon2id hash, not disabled, and granted the company. nullopt
    /// when he may log in, else why not.
    std::optional<NetworkRefusal> CheckNetworkLogin(std::string_view user, std::string_view company,
                                                    std::string_view password) const;
    InProcessServer(const InProcessServer&) = delete;
    InProcessServer& operator=(const InProcessServer&) = delete;

  private:
    std::shared_ptr<server::Backend> backend_;
};

}  // namespace helm
