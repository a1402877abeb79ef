#pragma once
// The PostgreSQL engine: one database of a PostgreSQL server, in it a schema per company database
// ("company_" and the name in lower case) and the schema "qvr_system" for the system database.
// Connections come from a pool; each company has a client role ("qvr_client_" and the name) that
// client SQL runs as: it may read and write the company's client tables, each write held to its row
// scope by a trigger, and reach nothing else.

#include "server/storage/Backend.h"
#include "server/storage/Migration.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server {

class PgPool;

struct PostgresSettings {
    /// libpq's connection string ("host=/run/postgresql dbname=qvr user=qvr"). The password comes
    /// from a password file (passfile=... or ~/.pgpass), never from this text.
    std::string connection;
    /// Connections open at most.
    int poolSize = 64;
    /// The company tables client SQL may reach (each statement only those its rule names).
    std::vector<std::string> clientTables;
    /// The columns that scope a client's writes (ATTACH: Parent, CompanyID): a table holding them
    /// all refuses a scoped write that touches a row outside the scope.
    std::vector<std::string> scopeColumns;
};

class PostgresBackend final : public Backend {
  public:
    PostgresBackend(PostgresSettings settings, SchemaPlan companyPlan, SchemaPlan systemPlan);
    ~PostgresBackend() override;

    std::unique_ptr<Database> OpenSystem() override;
    std::unique_ptr<Database> OpenCompany(std::string_view databaseName) override;
    std::unique_ptr<Database> CreateSystem() override;
    std::unique_ptr<Database> CreateCompany(std::string_view databaseName) override;

  private:
    /// A company's database, or the system database for nullopt.
    std::unique_ptr<Database> Open(std::optional<std::string_view> companyDatabase, bool create);

    PostgresSettings settings_;
    SchemaPlan companyPlan_;
    SchemaPlan systemPlan_;
    std::shared_ptr<PgPool> pool_;
};

}  // namespace server
