#include "server/module/Provider.h"

#include "platform/db/ProviderProtocol.h"
#include "server/module/Packets.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/TableDef.h"

namespace server {

platform::Variant Provider::GetRecords(int count, int options, int& rowsSent) {
    // A provider without a read position starts at the first row, as after a reset.
    if ((options & platform::wire::kReset) || !cursor_) cursor_ = OpenCursor();
    std::vector<Row> rows = cursor_->Take(count);
    rowsSent = static_cast<int>(rows.size());
    const bool endOfData = cursor_->AtEnd();
    return EncodePacket(Layout(), (options & platform::wire::kWithMetaData) != 0, std::move(rows), endOfData);
}

void RefuseUpdates(const TableDef& table) {
    throw ERequestRefused("the rows of " + table.name + " cannot be changed through this provider");
}

}  // namespace server
