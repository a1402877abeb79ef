/*
 * Opens and creates the system schema and the company schemas of one PostgreSQL server, all over
 * one shared connection pool. The constructor checks the connection string before the first
 * connection is made. The four public entry points all go through Open. Open derives the schema
 * name, and for a company the client role, from the database name. When asked to, it creates both,
 * then gives a PgDatabase the pool and migrates it to its schema plan.
 */
#include "server/storage/postgres/PostgresBackend.h"
#include "platform/core/AnsiString.h"

#include "server/storage/ServerConfig.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/postgres/PgConnection_p.h"
#include "server/storage/postgres/PgDatabase_p.h"
#include "server/storage/postgres/PgPool_p.h"

namespace server {
namespace {

constexpr const char* kSystemSchema = "qvr_system";
// PostgreSQL cuts longer names short, which could make two companies one.
constexpr size_t kMaxIdentifier = 63;
// The client role is this prefix plus the lower-cased database name; with its 11 characters it
// leaves 52 for the name under kMaxIdentifier.
constexpr std::string_view kClientRolePrefix = "qvr_client_";
constexpr const char* kCreatedBy = "qvtool server init or qvtool create-db";

}  // namespace

namespace {

// The configuration names the server, never its password: that lives in a password file, which
// only the server's account reads and no log ever shows.
void RefusePasswordIn(const std::string& connection) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(connection.c_str(), &error);
    if (!options) {
        const std::string message = error ? error : "out of memory";
        PQfreemem(error);
        throw EServerConfigError("MainConnection is no libpq connection string: " + message);
    }
    // Only a password option with a non-empty value counts; an empty one is treated as none.
    bool password = false;
    for (const PQconninfoOption* option = options; option->keyword; ++option)
        password =
            password || (std::string_view(option->keyword) == "password" && option->val && *option->val);
    PQconninfoFree(options);
    if (password)
        throw EServerConfigError(
            "MainConnection holds a password; keep it in a password file (~/.pgpass or passfile=...) "
            "instead");
}

}  // namespace

PostgresBackend::PostgresBackend(PostgresSettings settings, SchemaPlan companyPlan, SchemaPlan systemPlan)
    : settings_(std::move(settings)),
      companyPlan_(std::move(companyPlan)),
      systemPlan_(std::move(systemPlan)),
      pool_(std::make_shared<PgPool>(settings_.connection, settings_.poolSize)) {
    // The pool's constructor only stores its settings, so this check still runs before any
    // connection opens.
    RefusePasswordIn(settings_.connection);
}

PostgresBackend::~PostgresBackend() = default;

std::unique_ptr<Database> PostgresBackend::OpenSystem() {
    return Open(std::nullopt, false);
}

std::unique_ptr<Database> PostgresBackend::OpenCompany(std::string_view databaseName) {
    return Open(databaseName, false);
}

std::unique_ptr<Database> PostgresBackend::CreateSystem() {
    return Open(std::nullopt, true);
}

std::unique_ptr<Database> PostgresBackend::CreateCompany(std::string_view databaseName) {
    return Open(databaseName, true);
}

std::unique_ptr<Database> PostgresBackend::Open(std::optional<std::string_view> companyDatabase,
                                                bool create) {
    const bool company = companyDatabase.has_value();
    const std::string_view databaseName = companyDatabase.value_or("");
    // The role name is the longest name derived here (the prefix is longer than "company_"), so
    // bounding it bounds the schema name too.
    if (company &&
        (!IsDatabaseName(databaseName) || kClientRolePrefix.size() + databaseName.size() > kMaxIdentifier))
        throw ERequestRefused("\"" + std::string(databaseName) + "\" is not a database name");
    // Lower-cased because the schema name goes into SQL unquoted, where PostgreSQL folds it to
    // lower case anyway.
    const std::string schema = company ? "company_" + platform::AnsiLowerCase(databaseName) : kSystemSchema;
    const std::string what =
        company ? "the company database " + std::string(databaseName) : "the system database";
    PgClientPolicy policy;
    if (company)
        policy = {std::string(kClientRolePrefix) + platform::AnsiLowerCase(databaseName),
                  settings_.scopeColumns};

    if (create) {
        // The schema and the client role, made once; later opens find them.
        std::unique_ptr<PgConnection> connection = pool_->Acquire();
        connection->Execute("CREATE SCHEMA IF NOT EXISTS " + schema, "creating the schema " + schema);
        if (company) {
            // CREATE ROLE has no IF NOT EXISTS, so a DO block checks pg_roles first; this keeps a
            // second create harmless.
            connection->Execute("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '" +
                                    policy.role + "') THEN CREATE ROLE " + policy.role +
                                    " NOLOGIN; END IF; END $$",
                                "creating the client role " + policy.role);
            // Making the server's own user a member of the role is what lets PgStatement switch to
            // it with SET LOCAL ROLE.
            connection->Execute("GRANT " + policy.role + " TO CURRENT_USER; GRANT USAGE ON SCHEMA " + schema +
                                    " TO " + policy.role,
                                "granting the client role its schema");
        }
        pool_->Release(std::move(connection));
    }
    auto database = std::make_unique<PgDatabase>(pool_, schema, Budget(), policy, settings_.clientTables);
    const SchemaPlan& plan = company ? companyPlan_ : systemPlan_;
    if (!create) {
        // An open that does not create must find the schema and, through HoldsSchema, its
        // contents; else it throws EDatabaseMissing, naming the command that creates it.
        const PgResult exists = database->Connection().Execute(
            "SELECT 1 FROM pg_namespace WHERE nspname = $1", {schema}, "looking for the schema " + schema);
        if (PQntuples(exists.get()) == 0 || !HoldsSchema(*database))
            throw EDatabaseMissing(what + " does not exist: PostgreSQL holds no schema " + schema + "; " +
                                   kCreatedBy + " creates it");
    }
    // Runs on every open, not only on create, so an existing schema is brought up to the current
    // plan.
    Migrate(*database, plan);
    return database;
}

}  // namespace server
