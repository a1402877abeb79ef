#include "host/helm/InProcessServer.h"

#include "host/helm/ClientSettings.h"
#include "platform/core/CodePage.h"
#include "server/module/ServerObjects.h"
#include "server/schema/StandardBackend.h"
#include "server/storage/Backend.h"
#include "server/storage/Database.h"
#include "server/storage/Query.h"
#include "server/storage/ServerConfig.h"
#include "server/storage/Utf8Text.h"

namespace helm {

InProcessServer::InProcessServer(const ClientSettings& settings) {
    if (settings.serverAddress != kInProcessAddress)
        throw EServerUnreachable("The application server at " + settings.serverAddress + ":" +
                                 std::to_string(settings.serverPort) +
                                 " is not reachable: this shell serves only the in-process server (address " +
                                 std::string(kInProcessAddress) + ").");
    try {
        backend_ = server::OpenConfiguredBackend(server::LoadServerConfig());
    } catch (const platform::Exception& error) {
        throw EServerUnreachable("The in-process application server cannot start: " + error.Message());
    }
    server::RegisterServerObjects(backend_);
}

InProcessServer::~InProcessServer() {
    server::UnregisterServerObjects();
}

std::vector<std::string> InProcessServer::ProgramsOf(std::string_view user) const {
    const std::unique_ptr<server::Database> system = backend_->OpenSystem();
    std::vector<std::string> programs;
    for (const server::Row& row : server::QueryRows(
             *system, "SELECT PROGRAM_ID FROM USER_PERMISSIONS WHERE USER_ID = ? ORDER BY PROGRAM_ID",
             {server::WideTextOf(platform::AnsiToUtf8(user))}))
        programs.push_back(platform::Utf8ToAnsi(server::Utf8Of(row.at(0))));
    return programs;
}

}  // namespace helm
