/*
 * Maps a table name from a client to a schema TableDef, or refuses it. Both functions first
 * resolve the name against companyDb. CompanyTableOrOwnRows also accepts any company table marked
 * OwnRows, and otherwise falls back to the stricter client lookup.
 */
#include "server/services/CompanyTable.h"

#include "server/schema/CompanySchema.h"
#include "server/sql/CompanyNames.h"
#include "server/storage/StorageErrors.h"

namespace server {

const TableDef& CompanyTable(std::string_view clientName, std::string_view companyDb) {
    const std::string name = ResolveTableName(clientName, companyDb);
    const TableDef* table = ClientTable(name);
    if (!table) throw ERequestRefused("the company database has no table " + name);
    return *table;
}

const TableDef& CompanyTableOrOwnRows(std::string_view clientName, std::string_view companyDb) {
    const std::string name = ResolveTableName(clientName, companyDb);
    const TableDef* table = FindTable(CompanyTables(), name);
    // A table found but not OwnRows is not returned here; CompanyTable below decides whether
    // clients may reach it.
    if (table && table->reach == ClientReach::OwnRows) return *table;
    return CompanyTable(clientName, companyDb);
}

}  // namespace server
