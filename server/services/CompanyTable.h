#pragma once
// Table names that clients pass to services: resolved against the company's tables, so only a
// table of the schema ever reaches SQL text.

#include <string_view>

namespace server {

struct TableDef;

/// The company table a client names ("CMSMR", "$$CMSMR", "DB..CMSMR"); ERequestRefused for any
/// other name.
const TableDef& CompanyTable(std::string_view clientName, std::string_view companyDb);

}  // namespace server
