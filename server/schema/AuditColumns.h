#pragma once
// The columns every ERP table carries.

#include "server/storage/TableDef.h"

#include <vector>

namespace server {

/// COMPANY, CREATOR, USR_GROUP, CREATE_DATE, MODIFIER, MODI_DATE (dates as compact texts
/// YYYYMMDDhhnnsszzz) and FLAG, the save counter.
std::vector<ColumnDef> AuditColumns();

/// `columns` followed by the audit columns.
std::vector<ColumnDef> WithAudit(std::vector<ColumnDef> columns);

}  // namespace server
