#pragma once
// What a demo installation needs for clients over the network: a self-signed certificate and key
// for appserverd (the client trusts a copy of the certificate), the daemon's settings, and a fresh
// random password for each demo user, kept in files only the installation's owner can read.

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace server {
class Backend;
}

namespace tools {

/// The daemon's port in a demo: above 1023, so that appserverd starts without privileges.
inline constexpr int kDemoServerPort = 2110;

/// Section "AppServer" of the demo's DirivoS.ini, with CR LF line ends.
std::string DemoAppServerSection();

/// Writes server/tls/appserver.crt and .key (readable by the owner only) and the client's copy of
/// the certificate, client/appserver.crt, unless the pair exists already (clients keep trusting
/// it). False, with the reason on `err`, when a file cannot be written.
bool WriteDemoCertificate(const std::string& serverFolder, const std::string& clientFolder,
                          std::ostream& err);

/// Gives every demo user a new random password and writes it to `passwordFolder`/USER (readable by
/// the owner only); answers the (user, password) pairs.
std::vector<std::pair<std::string, std::string>> GiveDemoPasswords(server::Backend& backend,
                                                                   const std::string& passwordFolder);

/// Writes a file that only its owner may read, whatever the umask.
bool WritePrivateFile(const std::string& file, const std::string& bytes);

}  // namespace tools
