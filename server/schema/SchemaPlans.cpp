#include "server/schema/SchemaPlans.h"

#include "server/schema/CompanySchema.h"
#include "server/schema/SystemSchema.h"
#include "server/storage/Database.h"
#include "server/storage/Query.h"

namespace server {
namespace {

void CreateTables(Database& database, const std::vector<TableDef>& tables) {
    for (const TableDef& table : tables) database.CreateTable(table);
}

}  // namespace

SchemaPlan CompanySchemaPlan() {
    return {.kind = "company",
            .steps = {{1, [](Database& database) { CreateTables(database, CompanyTables()); }},
                      {2, [](Database& database) { CreateTables(database, ServerCompanyTables()); }}}};
}

SchemaPlan SystemSchemaPlan() {
    return {.kind = "system",
            .steps = {{1, [](Database& database) { CreateTables(database, FirstSystemTables()); }},
                      {2, [](Database& database) {
                           CreateTables(database, LoginTables());
                           // Users of an older system database keep every company they could reach;
                           // they log in over the network once an administrator gives them a password.
                           ExecuteWrite(database,
                                        "INSERT INTO USER_COMPANIES (USER_ID, COMPANY_ID) "
                                        "SELECT MA001, COMPANY_ID FROM QVRMA, COMPANIES");
                       }}}};
}

}  // namespace server
