/*
 * Builds each parameterized test's storage from its BackendCase: the engine opens its databases in
 * the fixture's temporary folder with the real schema plans, and the system database then
 * registers the demo company. Write and Texts are static helpers that run one statement against
 * any database handle, so tests can use them on system_ and company_ alike.
 */
#include "tests/server/support/ServerFixture.h"

#include "server/schema/SchemaPlans.h"
#include "server/storage/TransactionGuard.h"
#include "server/storage/Utf8Text.h"

namespace servertest {

// Members start in the header's declaration order: dir_ exists before the engine opens its folder,
// and backend_ exists before it creates the two databases.
ServerFixture::ServerFixture()
    : backend_(GetParam().open(dir_.path(), server::CompanySchemaPlan(), server::SystemSchemaPlan())),
      system_(backend_->CreateSystem()),
      company_(backend_->CreateCompany(kCompanyDb)) {
    Write(*system_, "INSERT INTO COMPANIES (COMPANY_ID, DB_NAME, NAME) VALUES (?, ?, ?)",
          {kCompanyId, kCompanyDb, "Demo"});
}

void ServerFixture::Write(server::Database& database, std::string_view sql,
                          const std::vector<platform::Variant>& parameters) {
    // Commit is reached only when ExecuteWrite returns, so a statement that throws leaves this
    // transaction uncommitted.
    server::TransactionGuard transaction(database);
    server::ExecuteWrite(database, sql, parameters);
    transaction.Commit();
}

std::vector<std::vector<std::string>> ServerFixture::Texts(server::Database& database, std::string_view sql,
                                                           const std::vector<platform::Variant>& parameters) {
    std::vector<std::vector<std::string>> texts;
    for (const server::Row& row : server::QueryRows(database, sql, parameters)) {
        std::vector<std::string>& line = texts.emplace_back();
        for (const platform::Variant& value : row)
            line.push_back(value.IsNull() ? "<null>" : server::Utf8Of(value));
    }
    return texts;
}

}  // namespace servertest
