#include "tests/jobs/partner-classification/JobFixture.h"

#include "host/helm/services/Manager.h"
#include "host/helm/services/ServerConnection.h"
#include "server/module/ServerObjects.h"
#include "server/schema/StandardBackend.h"
#include "server/storage/Backend.h"
#include "server/storage/Database.h"
#include "server/storage/Query.h"
#include "server/storage/ServerConfig.h"
#include "server/storage/TransactionGuard.h"
#include "server/storage/Utf8Text.h"

namespace jobs::testing {

using platform::Variant;

namespace {

constexpr const char* kCompany = "ZEDuvo65";

}  // namespace

JobTest::JobTest() {
    const std::string folder = dir_.file("demo");
    std::string error;
    EXPECT_TRUE(CreateDemoInstallation(folder, error)) << error;
    registry_ = std::make_unique<testsupport::ScopedEnv>("QVR_REGISTRY", folder + "/registry.ini");
    backend_ = server::OpenConfiguredBackend(server::LoadServerConfig());
    server::RegisterServerObjects(backend_);
}

JobTest::~JobTest() {
    server::UnregisterServerObjects();
}

Variant JobTest::NewManager(const std::string& user) {
    const helm::ShellLogin login{user, kCompany, kCompany};
    helm::ManagerOptions options;
    options.interfaceCodePage = 936;
    auto connection = std::make_shared<helm::ServerConnection>(login, "PTCI08");
    return Variant(helm::CreateManager(std::move(connection), login, {}, options));
}

Variant JobTest::StartArray(const std::string& user) {
    return Variant::ArrayOf({user, kCompany, kCompany, 0, ""});
}

void JobTest::SetSysParam(const std::string& name, const std::optional<std::string>& value) {
    const auto system = backend_->OpenSystem();
    server::TransactionGuard transaction(*system);
    server::ExecuteWrite(*system, "DELETE FROM SYSTEM_PARAMETERS WHERE COMPANY_ID = ? AND NAME = ?",
                         {server::WideTextOf(kCompany), server::WideTextOf(name)});
    if (value)
        server::ExecuteWrite(*system, "INSERT INTO SYSTEM_PARAMETERS (COMPANY_ID, NAME, VALUE) VALUES (?, ?, ?)",
                             {server::WideTextOf(kCompany), server::WideTextOf(name), server::WideTextOf(*value)});
    transaction.Commit();
}

std::string JobTest::Stored(const std::string& kind, const std::string& code) {
    const auto company = backend_->OpenCompany(kCompany);
    const auto rows = server::QueryRows(*company, "SELECT MR003, MR004, CREATOR FROM CMSMR WHERE MR001 = ? AND MR002 = ?",
                                        {server::WideTextOf(kind), server::WideTextOf(code)});
    if (rows.empty()) return "<none>";
    return server::Utf8Of(rows[0][0]) + "|" + server::Utf8Of(rows[0][1]) + "|" + server::Utf8Of(rows[0][2]);
}

std::vector<std::string> JobTest::DialogTexts() {
    std::vector<std::string> texts;
    for (const auto& shown : ui().Dialogs()) texts.push_back(shown.dialog.text);
    return texts;
}

}  // namespace jobs::testing
