#pragma once
// Table names that clients pass to services: resolved against the company's tables that clients
// reach (TableDef::reach), so only a table of the schema ever reaches SQL text.

#include <string_view>

namespace server {

struct TableDef;

/// The shared company table a client names ("CMSMR", "$$CMSMR", "DB..CMSMR"); ERequestRefused for
/// any other name.
const TableDef& CompanyTable(std::string_view clientName, std::string_view companyDb);

/// The same, or a table of rows of one user each (ClientReach::OwnRows), for a call that reaches
/// only the caller's own rows of it.
const TableDef& CompanyTableOrOwnRows(std::string_view clientName, std::string_view companyDb);

}  // namespace server
