#pragma once
// The tables of a company database: the job's table CMSMR and the ERP framework tables that clients
// read through the server. docs/server-schema.md describes every column.

#include "server/storage/TableDef.h"

#include <vector>

namespace server {

/// Every table of a company database at the current schema version. These are also the only tables
/// client SQL may name.
const std::vector<TableDef>& CompanyTables();

/// Tables of a company database that only the server itself reads and writes (from version 2 on):
/// never named in client SQL.
const std::vector<TableDef>& ServerCompanyTables();

/// Tables whose row count the engine keeps (RowCounts.h): the programs' main tables, which a form
/// counts each time it opens.
const std::vector<std::string>& CountedCompanyTables();

/// The names of CompanyTables(), in order.
const std::vector<std::string>& CompanyTableNames();

}  // namespace server
