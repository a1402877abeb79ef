#pragma once
// A storage engine as the server sees it: where the company databases and the system database live
// and how a connection to one is opened. Opening brings the schema of an existing database up to
// date; only the Create operations, which the administrator's tools call, make a new database.

#include "server/storage/Database.h"

#include <memory>
#include <string_view>

namespace server {

class Backend {
  public:
    virtual ~Backend() = default;

    /// A new connection to the system database (users, rights, messages, settings ...).
    /// EDatabaseMissing, naming it, when it does not exist or is empty.
    virtual std::unique_ptr<Database> OpenSystem() = 0;
    /// A new connection to a company database. The name must pass IsDatabaseName; callers check
    /// first that a company owns it. EDatabaseMissing, naming it, when it does not exist or is empty:
    /// a database that went missing is never silently replaced by an empty one.
    virtual std::unique_ptr<Database> OpenCompany(std::string_view databaseName) = 0;

    /// The system database, created with the current schema when it does not exist.
    virtual std::unique_ptr<Database> CreateSystem() = 0;
    /// The company database, created with the current schema when it does not exist.
    virtual std::unique_ptr<Database> CreateCompany(std::string_view databaseName) = 0;

    /// The budget of client statements on connections opened from now on.
    void SetClientBudget(const ClientBudget& budget) { budget_ = budget; }
    const ClientBudget& Budget() const { return budget_; }

  private:
    ClientBudget budget_;
};

/// A letter followed by at most 63 letters, digits or underscores: the only database names the
/// server opens, so a name from a client can never point anywhere else.
bool IsDatabaseName(std::string_view name);

}  // namespace server
