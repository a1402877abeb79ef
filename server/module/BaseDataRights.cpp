/*
 * Collects the key texts of the table rows that a user's base-data rights permit. It reads the
 * program's server values for table, keys, limitation and group list. It runs the condition
 * through the provider select, and when the user is limited it skips rows owned by others.
 */
#include "server/module/BaseDataRights.h"

#include "platform/core/CodePage.h"
#include "server/module/ProgramRights.h"
#include "server/module/RowColumns.h"
#include "server/module/Session.h"
#include "server/services/CompanyTable.h"
#include "server/sql/ProviderQuery.h"
#include "server/storage/NameList.h"
#include "server/storage/Statement.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/TableDef.h"
#include "server/storage/Utf8Text.h"

namespace server {
namespace {

using platform::Variant;

// The value padded with blanks to `size` bytes of the client's code page.
std::string Padded(const Variant& value, int size) {
    // Pads to the column's width in GB bytes, not in characters. With size 10, "名称" is 4 GB bytes
    // and gets 6 blanks. A text as long as the size or longer stays unchanged.
    const std::string text = value.IsEmptyOrNull() ? "" : Utf8Of(value);
    const size_t bytes = platform::WideToMultiByte(platform::kCodePageGb, platform::Utf8ToWide(text))->size();
    return bytes < static_cast<size_t>(size) ? text + std::string(size - bytes, ' ') : text;
}

}  // namespace

Variant GetBaseLimitedRecs(Session& session, std::string_view prefix, std::string_view condition) {
    session.RequireQueryRight();
    // "H11" becomes "H11_", and "H11_" stays as it is, so both read H11_TABLE and H11_KEY.
    const std::string stem = std::string(prefix) + (prefix.find('_') == std::string_view::npos ? "_" : "");
    const std::string tableName = session.ServerValue(stem + "TABLE");
    const std::string keyList = session.ServerValue(stem + "KEY");
    if (tableName.empty() || keyList.empty())
        throw ERequestRefused("program " + session.Who().programId + " defines no " + stem + "TABLE and " +
                              stem + "KEY");
    const Identity& who = session.Who();
    const TableDef& table = CompanyTable(tableName, who.companyDb);
    std::vector<size_t> keys;
    // The key columns are resolved once, before the rows are read.
    for (const std::string_view key : SplitNameList(keyList)) keys.push_back(ColumnIndex(table, key));

    // Any value other than "Y" means unlimited, and then every row meeting the condition is kept.
    const bool limited = session.ServerValue("BaseLimited") == "Y";
    const std::string groupList = session.ServerValue("GROUP_LIST");
    const auto select = PrepareProviderSelect(session.CompanyReader(), table, condition, "", who.companyDb);
    std::vector<Variant> permitted;
    while (select->Step()) {
        const Row row = ReadRow(*select);
        // Only rows judged RowOwner::Other are skipped.
        if (limited && OwnerOfRow(table, row, who.userId, groupList) == RowOwner::Other) continue;
        std::string keyText;
        for (size_t i = 0; i < keys.size(); ++i)
            keyText += (i ? "-" : "") + Padded(row[keys[i]], table.columns[keys[i]].size);
        permitted.push_back(WideTextOf(keyText));
    }
    const int count = static_cast<int>(permitted.size());
    // The count is repeated as the first element beside the array of key texts.
    return Variant::ArrayOf({count, Variant::ArrayOf(std::move(permitted))});
}

}  // namespace server
