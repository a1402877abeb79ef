#pragma once
// The SQLite engine: one database file per company database plus the system database, all in the
// data folder of the server configuration.

#include "server/storage/Backend.h"
#include "server/storage/Migration.h"

#include <string>

namespace server {

class SqliteBackend final : public Backend {
  public:
    /// Keeps "<database name>.db" for each company database and "_system.db" in `dataFolder`
    /// (created when missing); opening a file brings it to the plan's schema.
    SqliteBackend(std::string dataFolder, SchemaPlan companyPlan, SchemaPlan systemPlan);

    std::unique_ptr<Database> OpenSystem() override;
    std::unique_ptr<Database> OpenCompany(std::string_view databaseName) override;

  private:
    std::unique_ptr<Database> Open(const std::string& fileName, const SchemaPlan& plan);

    std::string dataFolder_;
    SchemaPlan companyPlan_;
    SchemaPlan systemPlan_;
};

}  // namespace server
