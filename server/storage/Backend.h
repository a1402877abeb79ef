#pragma once
// A storage engine as the server sees it: where the company databases and the system database live
// and how a connection to one is opened. Opening brings the schema up to date.

#include <memory>
#include <string_view>

namespace server {

class Database;

class Backend {
  public:
    virtual ~Backend() = default;

    /// A new connection to the system database (users, rights, messages, settings ...).
    virtual std::unique_ptr<Database> OpenSystem() = 0;
    /// A new connection to a company database, created when it does not exist yet. The name must
    /// pass IsDatabaseName; callers check first that a company owns it.
    virtual std::unique_ptr<Database> OpenCompany(std::string_view databaseName) = 0;
};

/// A letter followed by at most 63 letters, digits or underscores: the only database names the
/// server opens, so a name from a client can never point anywhere else.
bool IsDatabaseName(std::string_view name);

}  // namespace server
