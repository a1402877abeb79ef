#pragma once
// The application server inside the shell's process. A client configured with the address "127.0.0.1"
// reaches its server objects through the ProgID factory, so the shell opens the configured storage and
// registers them before any job connects. Other addresses are served by appserverd (RemoteServer).

#include "platform/core/Exceptions.h"

#include <memory>
#include <string>
#include <string_view>

namespace server {
class Backend;
}  // namespace server

namespace helm {

/// The configured application server cannot be reached.
using EServerUnreachable = platform::NamedException<"EServerUnreachable">;

class InProcessServer {
  public:
    /// Opens the server's configured storage and registers the server objects; EServerUnreachable when
    /// the server installation cannot be opened.
    InProcessServer();
    /// Unregisters the server objects.
    ~InProcessServer();
    InProcessServer(const InProcessServer&) = delete;
    InProcessServer& operator=(const InProcessServer&) = delete;

  private:
    std::shared_ptr<server::Backend> backend_;
};

}  // namespace helm
