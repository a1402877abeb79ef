#pragma once
// The demo installation's system database rows: company, user groups, users and their rights,
// the program PTCI08, the company's system parameters and shared common phrases.

namespace server {

class Database;

/// Inside the caller's transaction.
void SeedDemoSystem(Database& system);

}  // namespace server
