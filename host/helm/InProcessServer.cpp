/*
 * Hosts the application server inside the shell's process. The constructor opens the configured
 * backend and registers the server objects against it, and the destructor unregisters them.
 * CheckNetworkLogin checks a user's password, state and company grant against that backend's
 * system database. Copying is deleted, so each instance registers once and unregisters once.
 */
#include "host/helm/InProcessServer.h"

#include "server/module/ServerObjects.h"
#include "server/schema/StandardBackend.h"
#include "server/services/NetworkLogins.h"
#include "server/storage/Backend.h"
#include "server/storage/Database.h"
#include "server/storage/ServerConfig.h"

#include "platform/core/AnsiString.h"

#include <algorithm>

namespace helm {

InProcessServer::InProcessServer() {
    try {
        // Platform exceptions while opening the storage become EServerUnreachable, the exception
        // Begin reports as a server failure. The objects are registered only once the backend has
        // opened.
        backend_ = server::OpenConfiguredBackend(server::LoadServerConfig());
    } catch (const platform::Exception& error) {
        throw EServerUnreachable("The in-process application server cannot start: " + error.Message());
    }
    server::RegisterServerObjects(backend_);
}

InProcessServer::~InProcessServer() {
    server::UnregisterServerObjects();
}

std::optional<NetworkRefusal> InProcessServer::CheckNetworkLogin(std::string_view user, std::string_view company,
                                                                 std::string_view password) const {
    // A system database is opened for each check and released when the function returns.
    const std::unique_ptr<server::Database> system = backend_->OpenSystem();
    const server::PasswordLogin checked = server::CheckPassword(*system, user, password);
    switch (checked.result) {
        case server::PasswordCheck::Refused:
            // Only this refusal is flagged as a wrong password; a disabled user or one without any
            // company is not counted as a failed guess.
            return NetworkRefusal{"wrong user or password", true};
        case server::PasswordCheck::Disabled:
            return NetworkRefusal{"the user \"" + std::string(user) + "\" is disabled"};
        case server::PasswordCheck::NoCompany:
            return NetworkRefusal{"the user \"" + std::string(user) + "\" may work in no company"};
        case server::PasswordCheck::Accepted:
            break;
    }
    // The company comparison ignores case through SameText, so a grant to "main" admits "MAIN".
    const bool granted = std::any_of(checked.companies.begin(), checked.companies.end(), [company](const std::string& each) {
        return platform::SameText(each, company);
    });
    if (!granted)
        return NetworkRefusal{"the user \"" + std::string(user) + "\" may not work in company \"" +
                              std::string(company) + "\""};
    return std::nullopt;
}

}  // namespace helm
