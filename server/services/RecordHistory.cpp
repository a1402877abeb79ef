#include "server/services/RecordHistory.h"

#include "platform/core/AnsiString.h"
#include "server/storage/Database.h"
#include "server/storage/History.h"
#include "server/storage/Query.h"
#include "server/storage/Statement.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/TransactionGuard.h"
#include "server/storage/Utf8Text.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace server {
namespace {

using platform::Variant;

// The entries `entries` selects (ENTRY_ID, TABLE_NAME, KEY_TEXT, ACTION, CHANGED, USER_ID,
// PROGRAM_ID, OUTSIDE, newest first), read with their fields in one statement.
constexpr std::string_view kEntryColumns =
    "ENTRY_ID, TABLE_NAME, KEY_TEXT, \"ACTION\", CHANGED, USER_ID, PROGRAM_ID, OUTSIDE";

std::string WithFields(std::string_view entries) {
    return "SELECT h.ENTRY_ID, h.TABLE_NAME, h.KEY_TEXT, h.\"ACTION\", h.CHANGED, h.USER_ID, h.PROGRAM_ID, "
           "h.OUTSIDE, f.FIELD, f.OLD_VALUE, f.NEW_VALUE FROM (" +
           std::string(entries) +
           ") h LEFT JOIN HISTORY_FIELDS f ON f.ENTRY_ID = h.ENTRY_ID ORDER BY h.ENTRY_ID DESC, f.FIELD";
}

std::optional<std::string> OptionalText(const Variant& value) {
    if (value.IsEmptyOrNull()) return std::nullopt;
    return Utf8Of(value);
}

std::vector<HistoryEntry> ReadEntries(Database& company, const std::string& sql,
                                      const std::vector<Variant>& parameters) {
    std::vector<HistoryEntry> entries;
    const auto select = company.Prepare(sql);
    BindAll(*select, parameters);
    while (select->Step()) {
        const int64_t id = select->Column(0).AsInt64();
        if (entries.empty() || entries.back().id != id) {
            HistoryEntry& entry = entries.emplace_back();
            entry.id = id;
            entry.table = Utf8Of(select->Column(1));
            entry.key = HistoryKeyValues(Utf8Of(select->Column(2)));
            const std::string action = Utf8Of(select->Column(3));
            entry.action = action.empty() ? 'U' : action[0];
            entry.changed = Utf8Of(select->Column(4));
            entry.userId = Utf8Of(select->Column(5));
            entry.programId = Utf8Of(select->Column(6));
            entry.outside = OptionalText(select->Column(7));
        }
        if (!select->Column(8).IsEmptyOrNull())
            entries.back().fields.push_back({Utf8Of(select->Column(8)), OptionalText(select->Column(9)),
                                             OptionalText(select->Column(10))});
    }
    return entries;
}

// A LIKE pattern that finds `text` anywhere, its own wildcards taken literally.
std::string ContainsPattern(std::string_view text) {
    std::string pattern = "%";
    for (const char c : platform::AnsiLowerCase(text)) {
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

std::string UtcText(std::chrono::system_clock::time_point moment) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(moment.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d%03d", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

}  // namespace

std::vector<HistoryEntry> ReadRecordHistory(Database& company, std::string_view table,
                                            const std::vector<std::string>& key, int64_t limit) {
    return ReadEntries(company,
                       WithFields("SELECT " + std::string(kEntryColumns) +
                                  " FROM HISTORY WHERE TABLE_NAME = ? AND KEY_TEXT = ? "
                                  "ORDER BY ENTRY_ID DESC LIMIT ?"),
                       {WideTextOf(table), WideTextOf(HistoryKeyText(key)), Variant(limit)});
}

std::vector<HistoryEntry> ReadDeletedRecords(Database& company, std::string_view table,
                                             std::string_view search, int64_t limit) {
    // A row is deleted when its key's newest entry deleted it; the search looks at the values that
    // entry recorded, which are every value the row had.
    const std::string trimmed(platform::TrimmedView(search));
    std::string entries =
        "SELECT " + std::string(kEntryColumns) +
        " FROM HISTORY d WHERE TABLE_NAME = ? AND \"ACTION\" = 'D' AND NOT EXISTS "
        "(SELECT 1 FROM HISTORY n WHERE n.TABLE_NAME = d.TABLE_NAME AND n.KEY_TEXT = d.KEY_TEXT "
        "AND n.ENTRY_ID > d.ENTRY_ID)";
    // Without a search the pattern is "%%", which every deleted row's key values hold.
    entries +=
        " AND EXISTS (SELECT 1 FROM HISTORY_FIELDS s WHERE s.ENTRY_ID = d.ENTRY_ID AND "
        "lower(s.OLD_VALUE) LIKE ? ESCAPE '\\') ORDER BY ENTRY_ID DESC LIMIT ?";
    const Variant pattern = WideTextOf(ContainsPattern(trimmed));
    return ReadEntries(company, WithFields(entries), {WideTextOf(table), pattern, Variant(limit)});
}

int64_t PurgeHistory(Database& company, std::string_view before) {
    TransactionGuard transaction(company);
    const Variant moment = WideTextOf(before);
    ExecuteWrite(
        company,
        "DELETE FROM HISTORY_FIELDS WHERE ENTRY_ID IN (SELECT ENTRY_ID FROM HISTORY WHERE CHANGED < ?)",
        {moment});
    const int64_t removed = ExecuteWrite(company, "DELETE FROM HISTORY WHERE CHANGED < ?", {moment});
    transaction.Commit();
    return removed;
}

std::optional<std::string> HistoryCutoff(std::string_view daysParameter) {
    const std::string_view text = platform::TrimmedView(daysParameter);
    if (text.empty()) return std::nullopt;
    // More days than the calendar has behind it keep everything, as none would keep.
    constexpr int64_t kAllDays = 3'660'000;
    int64_t days = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            throw ERequestRefused("the system parameter " + std::string(kHistoryDaysParameter) + " is \"" +
                                  std::string(text) + "\", not a number of days");
        days = std::min(days * 10 + (c - '0'), kAllDays);
    }
    if (days == 0 || days == kAllDays) return std::nullopt;
    return UtcText(std::chrono::system_clock::now() - std::chrono::hours(24 * days));
}

std::string UtcNow() {
    return UtcText(std::chrono::system_clock::now());
}

}  // namespace server
