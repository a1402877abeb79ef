#pragma once
// "create-db": makes an empty company database, or the system database, in the installation's server
// storage. The server never creates a database by opening it, so a database that went missing stays
// refused until an administrator decides to start it afresh (or restores it).

#include <ostream>
#include <string>
#include <vector>

namespace tools {

/// "create-db NAME" or "create-db --system" (`args` with the verb first): creates the database with
/// the current schema and no rows. One that exists already is left alone and reported.
int RunCreateDatabase(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tools
