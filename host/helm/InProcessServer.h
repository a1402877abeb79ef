#pragma once
// The application server inside the shell's process. A client configured with the address "127.0.0.1"
// reaches its server objects through the ProgID factory, so the shell opens the configured storage and
// registers them before any job connects. Other addresses are not served by this shell yet.
//
// The shell's own directory questions (which programs a user may run) are answered here from the
// server's system database with bound parameters; they are not part of the job protocol.

#include "platform/core/Exceptions.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace server {
class Backend;
}  // namespace server

namespace helm {

struct ClientSettings;

/// The configured application server cannot be reached.
using EServerUnreachable = platform::NamedException<"EServerUnreachable">;

inline constexpr std::string_view kInProcessAddress = "127.0.0.1";

class InProcessServer {
  public:
    /// Opens the server's configured storage and registers the server objects; EServerUnreachable when
    /// the client names another address or the server installation cannot be opened.
    explicit InProcessServer(const ClientSettings& settings);
    /// Unregisters the server objects.
    ~InProcessServer();
    InProcessServer(const InProcessServer&) = delete;
    InProcessServer& operator=(const InProcessServer&) = delete;

    /// The programs `user` (ANSI) holds rights for, in code order (empty for an unknown user).
    std::vector<std::string> ProgramsOf(std::string_view user) const;

  private:
    std::shared_ptr<server::Backend> backend_;
};

}  // namespace helm
