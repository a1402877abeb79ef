/*
 * Builds the seven audit columns and appends them after a table's own columns, so each table built
 * through WithAudit ends with them in one order.
 */
#include "server/schema/AuditColumns.h"

#include "server/storage/ColumnBuilders.h"

namespace server {
namespace {

constexpr int kUserCodeSize = 10;
// Seventeen characters: eight of date, six of time, three of milliseconds.
constexpr int kTimeStampSize = 17;

}  // namespace

std::vector<ColumnDef> AuditColumns() {
    return {Text("COMPANY", kUserCodeSize),
            Text("CREATOR", kUserCodeSize),
            Text("USR_GROUP", kUserCodeSize),
            Text("CREATE_DATE", kTimeStampSize),
            Text("MODIFIER", kUserCodeSize),
            Text("MODI_DATE", kTimeStampSize),
            Real("FLAG")};
}

std::vector<ColumnDef> WithAudit(std::vector<ColumnDef> columns) {
    for (ColumnDef& column : AuditColumns()) columns.push_back(std::move(column));
    return columns;
}

}  // namespace server
