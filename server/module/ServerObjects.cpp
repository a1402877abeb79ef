/*
 * Creates the server's automation objects by ProgID, tells whether a served object's session has
 * ended, and adds or removes the factories for both ProgIDs. A remote data module receives the
 * shared backend and the optional bound user. The lookup server is a plain automation object
 * carrying its ProgID. Each registered factory captures the backend, so every creation builds a
 * new object on it.
 */
#include "server/module/ServerObjects.h"

#include "platform/automation/ProgIdFactory.h"
#include "platform/core/AnsiString.h"
#include "server/module/RemoteDataModule.h"

namespace server {

platform::DispatchPtr CreateServerObject(std::string_view progId, std::shared_ptr<Backend> backend,
                                         std::optional<NetworkUser> boundTo) {
    if (platform::SameText(progId, RemoteDataModule::kProgId))
        return std::make_shared<RemoteDataModule>(std::move(backend), std::move(boundTo));
    if (platform::SameText(progId, kLookupServerProgId))
        return std::make_shared<platform::AutomationObject>(kLookupServerProgId);
    // Unknown names yield nullptr rather than an exception, so the caller decides how to refuse.
    return nullptr;
}

bool SessionEnded(const platform::Dispatch& object) {
    const auto* module = dynamic_cast<const RemoteDataModule*>(&object);
    // Any object that is not a RemoteDataModule, such as the lookup server, never reports an ended
    // session.
    return module && module->SessionEnded();
}

void RegisterServerObjects(std::shared_ptr<Backend> backend) {
    for (const char* progId : {RemoteDataModule::kProgId, kLookupServerProgId})
        platform::RegisterProgId(progId, [progId, backend] { return CreateServerObject(progId, backend); });
}

void UnregisterServerObjects() {
    platform::UnregisterProgId(RemoteDataModule::kProgId);
    platform::UnregisterProgId(kLookupServerProgId);
}

}  // namespace server
