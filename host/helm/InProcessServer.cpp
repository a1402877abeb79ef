#include "host/helm/InProcessServer.h"

#include "server/module/ServerObjects.h"
#include "server/schema/StandardBackend.h"
#include "server/storage/Backend.h"
#include "server/storage/ServerConfig.h"

namespace helm {

InProcessServer::InProcessServer() {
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

}  // namespace helm
