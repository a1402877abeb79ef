#pragma once
// The tables of a company database: the job's table CMSMR and the ERP framework tables that clients
// read through the server. docs/server-schema.md describes every column.

#include "server/storage/TableDef.h"

#include <string_view>
#include <vector>

namespace server {

/// Every table of a company database at the current schema version, each with its reach by client
/// SQL (TableDef::reach): the one list that says which tables clients may name.
const std::vector<TableDef>& CompanyTables();

/// The company table of that name that client SQL reaches (compared without regard to case);
/// nullptr for a table out of the clients' reach and for any other name.
const TableDef* ClientTable(std::string_view name);

/// The names of the tables client SQL reaches, in the order of CompanyTables().
const std::vector<std::string>& ClientTableNames();

/// Tables whose row count the engine keeps (RowCounts.h): the programs' main tables, which a form
/// counts each time it opens.
const std::vector<std::string>& CountedCompanyTables();

/// Tables whose every change the engine records (History.h): the tables programs maintain.
const std::vector<std::string>& HistoryCompanyTables();

/// The audit columns a history entry leaves out: who changed the row last, when, and the save
/// counter, which the entry itself tells.
const std::vector<std::string>& UnrecordedColumns();

}  // namespace server
