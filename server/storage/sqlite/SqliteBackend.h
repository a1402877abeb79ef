#pragma once
// The SQLite engine: one database file per company database plus the system database, all in the
// data folder of the server configuration.

#include "server/storage/Backend.h"
#include "server/storage/Migration.h"

#include <string>

namespace server {

class SqliteBackend final : public Backend {
  public:
    /// Keeps "<database name>.db" for each company database and "_system.db" in `dataFolder`;
    /// opening a file brings it to the plan's schema. Only the Create operations make the folder
    /// and the files.
    SqliteBackend(std::string dataFolder, SchemaPlan companyPlan, SchemaPlan systemPlan);

    std::unique_ptr<Database> OpenSystem() override;
    std::unique_ptr<Database> OpenCompany(std::string_view databaseName) override;
    std::unique_ptr<Database> CreateSystem() override;
    std::unique_ptr<Database> CreateCompany(std::string_view databaseName) override;

  private:
    std::string SystemFile() const;
    std::string CompanyFile(std::string_view databaseName) const;
    /// The existing file brought to the plan's schema; EDatabaseMissing when it is missing, empty
    /// or holds no schema of this server. `what` names the database in that message.
    std::unique_ptr<Database> OpenExisting(const std::string& fileName, const SchemaPlan& plan,
                                           const std::string& what);
    std::unique_ptr<Database> Create(const std::string& fileName, const SchemaPlan& plan);

    std::string dataFolder_;
    SchemaPlan companyPlan_;
    SchemaPlan systemPlan_;
};

}  // namespace server
