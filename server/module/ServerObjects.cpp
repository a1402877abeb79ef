#include "server/module/ServerObjects.h"

#include "platform/automation/ProgIdFactory.h"
#include "server/module/RemoteDataModule.h"

namespace server {

void RegisterServerObjects(std::shared_ptr<Backend> backend) {
    platform::RegisterProgId(RemoteDataModule::kProgId,
                             [backend]() { return std::make_shared<RemoteDataModule>(backend); });
    platform::RegisterProgId(kLookupServerProgId, [] {
        return std::make_shared<platform::AutomationObject>(kLookupServerProgId);
    });
}

void UnregisterServerObjects() {
    platform::UnregisterProgId(RemoteDataModule::kProgId);
    platform::UnregisterProgId(kLookupServerProgId);
}

}  // namespace server
