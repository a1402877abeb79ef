#pragma once
// What the shell needs from the client installation: the job module folders ([WorkDLLPath] of
// DirivoC.ini, else the installation's C_PKG folder) and the application server's address, found
// through the registry value "ClientPath" as every client part finds them.

#include <cstdint>
#include <string>
#include <vector>

namespace helm {

struct ClientSettings {
    /// The client installation folder, ending in '/'; empty when the registry names none.
    std::string installPath;
    /// Folders searched for job modules, in order, each ending in '/'.
    std::vector<std::string> workDllPaths;
    /// The first configured server address ("127.0.0.1" by default); empty when none is configured.
    std::string serverAddress;
    int32_t serverPort = 211;
    /// Every configured address (ComputerName=srv1;srv2;), in order; all share serverPort.
    std::vector<std::string> serverAddresses;
    /// The certificate file the shell trusts for appserverd ([Server Information] ServerCertificate,
    /// below the installation unless absolute); empty: the system's trusted authorities.
    std::string serverCertificate;
    /// The longest a call to appserverd may take ([Server Information] CallTimeout, seconds).
    int32_t callTimeoutSeconds = 600;

    /// Whether the server runs inside the shell (the address 127.0.0.1) rather than in appserverd.
    bool InProcess() const { return serverAddress == "127.0.0.1"; }
};

/// Reads the configuration now. Without the registry key or ClientPath the fields stay empty.
ClientSettings LoadClientSettings();

}  // namespace helm
