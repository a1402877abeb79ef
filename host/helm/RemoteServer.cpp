/*
 * Installs, for the lifetime of the object, a process-wide remote transport built from the client
 * settings and the login; the destructor installs an empty one. ReadPasswordFile reads a password
 * from the first line of a file.
 */
#include "host/helm/RemoteServer.h"

#include "host/helm/ClientSettings.h"
#include "host/helm/LoginRefusals.h"
#include "host/helm/services/ClientCodePage.h"
#include "host/helm/services/Manager.h"
#include "host/helm/services/ShellLanguage.h"
#include "platform/core/CodePage.h"
#include "platform/db/SocketConnection.h"
#include "platform/wire/RemoteObject.h"

#include <fstream>

namespace helm {

RemoteServer::RemoteServer(const ClientSettings& settings, const ShellLogin& login,
                           const std::string& password) {
    auto setup = std::make_shared<platform::wire::RemoteSetup>();
    // Each configured address is paired with the same port, in the settings' order.
    for (const std::string& address : settings.serverAddresses)
        setup->servers.push_back({address, settings.serverPort});
    setup->connection.trustedCertificates = settings.serverCertificate;
    setup->connection.callTimeout = std::chrono::seconds(settings.callTimeoutSeconds);
    // The user id goes from ANSI to UTF-8; the password is already UTF-8.
    setup->credentials = {platform::AnsiToUtf8(login.userId), password};
    // Every connection of the process, the jobs' too, words a refused login in the user's language.
    setup->connection.refusalText = [language = ShellLanguage(ConfiguredInterfaceCodePage())](
                                        const platform::wire::RefusedLogin& refusal) {
        return LoginRefusalText(language, refusal);
    };
    platform::SetRemoteTransport(platform::wire::MakeRemoteTransport(std::move(setup)));
}

RemoteServer::~RemoteServer() {
    platform::SetRemoteTransport({});
}

std::optional<std::string> ReadPasswordFile(const std::string& file) {
    // The file is read in binary mode, so a CRLF line keeps its '\r', which is stripped below:
    // "secret\r\n" gives "secret".
    std::ifstream stream(file, std::ios::binary);
    std::string line;
    // A missing or empty file gives nullopt. A file whose first line is blank gives an empty
    // string.
    if (!stream || !std::getline(stream, line)) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace helm
