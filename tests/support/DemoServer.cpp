#include "tests/support/DemoServer.h"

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

void ExecuteIn(server::Database& database, const std::string& sql, const std::vector<platform::Variant>& parameters) {
    server::TransactionGuard transaction(database);
    server::ExecuteWrite(database, sql, parameters);
    transaction.Commit();
}

}  // namespace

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
    ExecuteIn(*backend_->OpenCompany(kDemoCompany), sql, parameters);
}

void DemoServer::ExecuteSystem(const std::string& sql, const std::vector<platform::Variant>& parameters) const {
    ExecuteIn(*backend_->OpenSystem(), sql, parameters);
}

std::vector<server::Row> DemoServer::QueryCompany(const std::string& sql,
                                                  const std::vector<platform::Variant>& parameters) const {
    return server::QueryRows(*backend_->OpenCompany(kDemoCompany), sql, parameters);
}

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
