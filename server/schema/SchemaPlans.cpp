#include "server/schema/SchemaPlans.h"

#include "server/schema/CompanySchema.h"
#include "server/schema/SystemSchema.h"
#include "server/storage/Database.h"

namespace server {
namespace {

void CreateTables(Database& database, const std::vector<TableDef>& tables) {
    for (const TableDef& table : tables) database.CreateTable(table);
}

}  // namespace

SchemaPlan CompanySchemaPlan() {
    return {.kind = "company",
            .steps = {{1, [](Database& database) { CreateTables(database, CompanyTables()); }}}};
}

SchemaPlan SystemSchemaPlan() {
    return {.kind = "system",
            .steps = {{1, [](Database& database) { CreateTables(database, SystemTables()); }}}};
}

}  // namespace server
