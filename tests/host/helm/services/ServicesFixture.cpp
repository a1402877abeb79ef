/*
 * Builds a throw-away demo backend for each test and exposes it to Managers. The constructor opens
 * a SQLite backend in the fixture's temp folder, seeds the demo data and registers the server
 * objects on it; the destructor unregisters them. The helpers supply the demo login and GB
 * options, and wrap late-bound calls and property reads on a Manager.
 */
#include "tests/host/helm/services/ServicesFixture.h"

#include "host/helm/services/ServerConnection.h"
#include "platform/automation/Dispatch.h"
#include "server/demo/DemoData.h"
#include "server/module/ServerObjects.h"
#include "server/schema/StandardBackend.h"

namespace helmtest {

// dir_ is declared before backend_, so the temp folder already exists when this initializer asks
// it for the data path.
ServicesFixture::ServicesFixture() : backend_(server::OpenSqliteBackend(dir_.file("data/"))) {
    server::SeedDemoData(*backend_);
    server::RegisterServerObjects(backend_);
}

ServicesFixture::~ServicesFixture() {
    server::UnregisterServerObjects();
}

helm::ShellLogin ServicesFixture::DemoLogin() {
    return {"QV", "ZEDuvo65", "ZEDuvo65"};
}

helm::ManagerOptions ServicesFixture::GbOptions() {
    helm::ManagerOptions options;
    options.interfaceCodePage = 936;
    return options;
}

platform::Variant ServicesFixture::NewManager(helm::ShellLogin login, helm::ManagerOptions options,
                                              std::string program, helm::JobLauncher launcher) {
    auto server = std::make_shared<helm::ServerConnection>(login, std::move(program));
    return platform::Variant(helm::CreateManager(server, login, std::move(launcher), std::move(options)));
}

platform::Variant ServicesFixture::Call(const platform::Variant& target, const char* method,
                                        std::vector<platform::Variant>& args) {
    return platform::OleCall(target, method, args);
}

platform::Variant ServicesFixture::Service(const platform::Variant& manager, const char* property) {
    return platform::OleGet(manager, property);
}

}  // namespace helmtest
