/*
 * Seeds a backend's system database with a company, a user, a program and that user's rights, in
 * one committed transaction, and opens a remote data module logged in on it. The login values it
 * sends are the ones the seed writes: PTCI08, U1, QV01 and the Bench database.
 */
#include "bench/server/BenchCompany.h"

#include "platform/automation/Dispatch.h"
#include "server/module/RemoteDataModule.h"
#include "server/storage/Backend.h"
#include "server/storage/Database.h"
#include "server/storage/Query.h"
#include "server/storage/TransactionGuard.h"

#include <stdexcept>
#include <vector>

namespace benchserver {

void SeedBenchSystem(server::Backend& backend) {
    const auto system = backend.CreateSystem();
    server::TransactionGuard write(*system);
    server::ExecuteWrite(*system, "INSERT INTO COMPANIES (COMPANY_ID, DB_NAME) VALUES ('QV01', ?)",
                         {kBenchCompanyDb});
    server::ExecuteWrite(*system, "INSERT INTO QVRMA (MA001) VALUES ('U1')");
    // M11_TABLE ties PTCI08 to CMSMR, the table the benchmarks fill.
    server::ExecuteWrite(*system, "INSERT INTO PROGRAMS (PROGRAM_ID, M11_TABLE) VALUES ('PTCI08', 'CMSMR')");
    server::ExecuteWrite(*system,
                         "INSERT INTO USER_PERMISSIONS (USER_ID, PROGRAM_ID, POWER_DATA) "
                         "VALUES ('U1', 'PTCI08', 'PTCI08,N,N,YYYYYYYYYYYY')");
    write.Commit();
}

platform::Variant ConnectedBenchModule(std::shared_ptr<server::Backend> backend) {
    platform::Variant module(std::make_shared<server::RemoteDataModule>(std::move(backend)));
    std::vector<platform::Variant> login = {
        platform::Variant::ArrayOf({"PTCI08", "U1", "QV01", kBenchCompanyDb, "True", "False"})};
    // A nonzero result from Connect becomes an exception, so callers only ever receive a connected
    // module.
    if (platform::OleCall(module, "Connect", login).AsInteger() != 0)
        throw std::runtime_error("the bench module did not connect");
    return module;
}

}  // namespace benchserver
