/*
 * Registers the two history reads on a session's automation object and runs the periodic purge of
 * old history. Both reads go through HistoryTableOf, which checks the query right and admits only
 * the program's M11_TABLE, and only when it is one of the history tables. EntriesArray turns their
 * results into nested Variant arrays, and LimitArgument bounds how many entries they answer.
 * ForgetOldHistory runs after a save, is gated by HourlyWorkDue, and writes platform failures to
 * the alert log.
 */
#include "server/module/HistoryCalls.h"

#include "platform/core/Exceptions.h"
#include "server/module/HourlyWork.h"
#include "server/module/ModuleCalls.h"
#include "server/module/ServerAlertLog.h"
#include "server/module/Session.h"
#include "server/schema/CompanySchema.h"
#include "server/services/RecordHistory.h"
#include "server/services/ServiceValues.h"
#include "server/services/SystemParameters.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/TableDef.h"
#include "server/storage/Utf8Text.h"

#include <algorithm>

namespace server {
namespace {

using platform::Variant;

// Whoever browses the program sees the history of its main table, and of no other.
const TableDef& HistoryTableOf(const Session& session) {
    session.RequireQueryRight();
    const TableDef* table = ClientTable(session.ServerValue("M11_TABLE"));
    // A program whose main table is unknown or keeps no history is refused outright.
    if (!table || std::ranges::find(HistoryCompanyTables(), table->name) == HistoryCompanyTables().end())
        throw ERequestRefused("program " + session.Who().programId + " keeps no record history");
    return *table;
}

int64_t LimitArgument(std::span<Variant> args, size_t index) {
    // A missing or Null limit falls back to kHistoryReadLimit. An explicit limit below 1 is
    // refused, and one above ten times the default is cut down; for example, 0 is refused and a
    // huge value answers at most 10 × kHistoryReadLimit entries.
    if (index >= args.size() || args[index].IsEmptyOrNull()) return kHistoryReadLimit;
    const int64_t limit = args[index].AsInt64();
    if (limit < 1) throw ERequestRefused("a history read answers at least one entry");
    return std::min(limit, kHistoryReadLimit * 10);
}

// An absent text becomes Null, which is how a value the row lacked reaches the client.
Variant TextOrNull(const std::optional<std::string>& text) {
    return text ? WideTextOf(*text) : Variant::Null();
}

Variant EntriesArray(const std::vector<HistoryEntry>& entries) {
    std::vector<Variant> items;
    items.reserve(entries.size());
    for (const HistoryEntry& entry : entries) {
        std::vector<Variant> key;
        for (const std::string& value : entry.key) key.push_back(WideTextOf(value));
        std::vector<Variant> fields;
        for (const HistoryField& field : entry.fields)
            fields.push_back(Variant::ArrayOf(
                {WideTextOf(field.name), TextOrNull(field.oldValue), TextOrNull(field.newValue)}));
        // Each entry becomes [id, changed, user, program, action, outside, [key], [[field, old,
        // new], ...]]. The action character is sent as a one-letter wide text.
        items.push_back(
            Variant::ArrayOf({Variant(entry.id), WideTextOf(entry.changed), WideTextOf(entry.userId),
                              WideTextOf(entry.programId), WideTextOf(std::string(1, entry.action)),
                              TextOrNull(entry.outside), Variant::ArrayOf(std::move(key)),
                              Variant::ArrayOf(std::move(fields))}));
    }
    return Variant::ArrayOf(std::move(items));
}

}  // namespace

void RegisterHistoryCalls(platform::AutomationObject& object, Session& session) {
    RegisterConnectedCall(object, session, "GetHistory", 1, [&session](std::span<Variant> args) {
        const TableDef& table = HistoryTableOf(session);
        std::vector<std::string> key;
        // Null key values count as empty texts. The number of values must equal the table's key
        // columns, so a partial key is refused.
        for (const Variant& value : ArrayElements(args[0], 1, "GetHistory's key values"))
            key.push_back(value.IsEmptyOrNull() ? std::string() : Utf8Of(value));
        if (key.size() != table.primaryKey.size())
            throw ERequestRefused("the key of " + table.name + " has " +
                                  std::to_string(table.primaryKey.size()) + " values, not " +
                                  std::to_string(key.size()));
        return EntriesArray(ReadRecordHistory(session.Company(), table.name, key, LimitArgument(args, 1)));
    });
    RegisterConnectedCall(object, session, "GetDeletedRecords", 1, [&session](std::span<Variant> args) {
        const TableDef& table = HistoryTableOf(session);
        // A Null search becomes the empty text and is passed as is to ReadDeletedRecords.
        const std::string search = args[0].IsEmptyOrNull() ? std::string() : Utf8Of(args[0]);
        return EntriesArray(
            ReadDeletedRecords(session.Company(), table.name, search, LimitArgument(args, 1)));
    });
}

void ForgetOldHistory(Session& session) {
    const Identity& who = session.Who();
    // The work is keyed by HISTORY plus the company, so each company purges on its own schedule,
    // starting with its first save in this process.
    if (!HourlyWorkDue("HISTORY", who.companyId)) return;
    try {
        const auto cutoff =
            HistoryCutoff(SystemParameter(session.System(), who.companyId, kHistoryDaysParameter));
        // When HistoryCutoff answers no cutoff, nothing is purged.
        if (cutoff) PurgeHistory(session.Company(), *cutoff);
    } catch (const platform::Exception& failure) {
        WriteServerAlertLog("History",
                            "company " + who.companyId + ": old history not removed: " + failure.Message());
    }
}

}  // namespace server
