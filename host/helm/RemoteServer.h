#pragma once
// The application server in appserverd, for a client configured with any address but 127.0.0.1.
// While a RemoteServer lives, every socket connection of the process (the shell's own and its jobs')
// reaches the configured servers over TLS, logged in as the shell's user with his password: the
// servers in the order of ComputerName, the server certificate checked against ServerCertificate.

#include <optional>
#include <string>

namespace helm {

struct ClientSettings;
struct ShellLogin;

class RemoteServer {
  public:
    /// `password` is UTF-8 and stays in this process.
    RemoteServer(const ClientSettings& settings, const ShellLogin& login, const std::string& password);
    /// Removes the transport: connections made afterwards fail until another RemoteServer lives.
    ~RemoteServer();
    RemoteServer(const RemoteServer&) = delete;
    RemoteServer& operator=(const RemoteServer&) = delete;
};

/// The first line of a password file (without its line end); nullopt when it cannot be read.
std::optional<std::string> ReadPasswordFile(const std::string& file);

}  // namespace helm
