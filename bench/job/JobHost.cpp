/*
 * Loads the job module once per process and resolves its GetController entry, and builds a
 * connected shell Manager for a user of a company with code page 936.
 */
#include "bench/job/JobHost.h"

#include "host/helm/services/Manager.h"
#include "host/helm/services/ServerConnection.h"

#include <dlfcn.h>

#include <memory>
#include <stdexcept>

namespace bench {

module::GetControllerFunction ModuleEntry() {
    // The function-local static makes dlopen run only on the first call; if it fails, the null
    // handle stays cached, so every later call throws again.
    static void* const handle = ::dlopen(QVR_PTCI08C_FILE, RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw std::runtime_error(std::string("cannot load the module: ") + ::dlerror());
    return reinterpret_cast<module::GetControllerFunction>(::dlsym(handle, module::kGetControllerSymbol));
}

platform::Variant NewManager(const std::string& user, const std::string& company) {
    const helm::ShellLogin login{user, company, company};
    helm::ManagerOptions options;
    options.interfaceCodePage = 936;
    auto connection = std::make_shared<helm::ServerConnection>(login, "PTCI08");
    // Connect runs before CreateManager, so the Manager is handed a connection that is already
    // open.
    connection->Connect();
    return platform::Variant(helm::CreateManager(std::move(connection), login, {}, options));
}

}  // namespace bench
