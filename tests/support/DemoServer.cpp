/*
 * Sets up a demo installation inside the test process and gives tests direct access to its
 * databases. The constructor creates the installation, sets QVR_REGISTRY to its registry file,
 * opens the backend that the loaded server configuration names and registers the server objects;
 * the destructor unregisters them. MakeServerShell builds automation objects that forward calls to
 * a server object created by its ProgID.
 */
#include "tests/support/DemoServer.h"

#include "platform/automation/ProgIdFactory.h"
#include "server/module/ServerObjects.h"
#include "server/schema/StandardBackend.h"
#include "server/storage/Backend.h"
#include "server/storage/Database.h"
#include "server/storage/ServerConfig.h"
#include "server/storage/TransactionGuard.h"
#include "server/storage/Utf8Text.h"

#include <gtest/gtest.h>

namespace testsupport {

namespace {

// One statement in a transaction of its own, committed only when ExecuteWrite returns.
void ExecuteIn(server::Database& database, const std::string& sql, const std::vector<platform::Variant>& parameters) {
    server::TransactionGuard transaction(database);
    server::ExecuteWrite(database, sql, parameters);
    transaction.Commit();
}

}  // namespace

std::shared_ptr<platform::AutomationObject> MakeServerShell(const std::string& user) {
    using platform::Variant;
    // The shell's services all forward to this one object, which the lambdas below capture.
    Variant server = platform::CreateOleObject("VERAR01I.Class1");
    // Connect takes a single argument, an array of six wide strings that includes the user and the
    // demo company.
    platform::OleCall(server, "Connect",
                      {Variant::ArrayOf({u"PTCI08", Variant(user).AsWideString(), Variant(kDemoCompany).AsWideString(),
                                         Variant(kDemoCompany).AsWideString(), u"True", u"False"})});
    auto counter = std::make_shared<platform::AutomationObject>("Com_Counter");
    // args[0] names the server method and args[1] is its only argument, so a call with ("X", v)
    // becomes server.X(v).
    counter->RegisterMethod("GETCOUNTER", [server](std::span<Variant> args) {
        std::vector<Variant> call = {args[1]};
        return platform::OleCall(server, args[0].AsString(), call);
    });
    counter->RegisterMethod("GetSysInfo", [server](std::span<Variant> args) {
        return platform::OleCall(server, "GetSysInfo", {args[0]});
    });
    auto lookups = std::make_shared<platform::AutomationObject>("Com_F2Window");
    auto manager = std::make_shared<platform::AutomationObject>("HelmWorkCenter.Manager");
    manager->RegisterProperty("DependencyVersion", [](auto) { return Variant(8000); });
    manager->RegisterMethod("GetMessage", [server](std::span<Variant> args) {
        return platform::OleCall(server, "GetMessage", {args[0], args[1]});
    });
    // Each property returns the same captured object on every read; the captured shared_ptrs keep
    // counter and lookups alive as long as manager.
    manager->RegisterProperty("Com_Validator", [server](auto) { return server; });
    manager->RegisterProperty("Com_Counter", [counter](auto) { return Variant(counter); });
    manager->RegisterProperty("Com_F2Window", [lookups](auto) { return Variant(lookups); });
    return manager;
}

// EXPECT_TRUE is non-fatal, so construction goes on after a failed creation and the error appears
// in the test output; QVR_REGISTRY is set before LoadServerConfig runs.
DemoServer::DemoServer(const std::string& folder) : folder_(folder) {
    std::string error;
    EXPECT_TRUE(CreateDemoInstallation(folder, error)) << error;
    registry_ = std::make_unique<ScopedEnv>("QVR_REGISTRY", folder + "/registry.ini");
    backend_ = server::OpenConfiguredBackend(server::LoadServerConfig());
    server::RegisterServerObjects(backend_);
}

DemoServer::~DemoServer() {
    server::UnregisterServerObjects();
}

void DemoServer::ExecuteCompany(const std::string& sql, const std::vector<platform::Variant>& parameters) const {
    // Each call opens a new company database handle that lives only for this statement.
    ExecuteIn(*backend_->OpenCompany(kDemoCompany), sql, parameters);
}

void DemoServer::ExecuteSystem(const std::string& sql, const std::vector<platform::Variant>& parameters) const {
    ExecuteIn(*backend_->OpenSystem(), sql, parameters);
}

std::vector<server::Row> DemoServer::QueryCompany(const std::string& sql,
                                                  const std::vector<platform::Variant>& parameters) const {
    return server::QueryRows(*backend_->OpenCompany(kDemoCompany), sql, parameters);
}

// The delete and the optional insert share one transaction, so a replacement is all-or-nothing and
// nullopt leaves only the delete.
void DemoServer::SetSysParam(const std::string& name, const std::optional<std::string>& value) const {
    const auto system = backend_->OpenSystem();
    server::TransactionGuard transaction(*system);
    server::ExecuteWrite(*system, "DELETE FROM SYSTEM_PARAMETERS WHERE COMPANY_ID = ? AND NAME = ?",
                         {server::WideTextOf(kDemoCompany), server::WideTextOf(name)});
    if (value)
        server::ExecuteWrite(*system, "INSERT INTO SYSTEM_PARAMETERS (COMPANY_ID, NAME, VALUE) VALUES (?, ?, ?)",
                             {server::WideTextOf(kDemoCompany), server::WideTextOf(name), server::WideTextOf(*value)});
    transaction.Commit();
}

}  // namespace testsupport
