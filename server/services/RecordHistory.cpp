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

constexpr std::string_view kEntryColumns =
    "ENTRY_ID, TABLE_NAME, KEY_TEXT, \"ACTION\", CHANGED, USER_ID, PROGRAM_ID, OUTSIDE, FIELDS";

std::optional<std::string> OptionalText(const Variant& value) {
    if (value.IsEmptyOrNull()) return std::nullopt;
    return Utf8Of(value);
}

HistoryEntry EntryOf(const Statement& select) {
    HistoryEntry entry;
    entry.id = select.Column(0).AsInt64();
    entry.table = Utf8Of(select.Column(1));
    entry.key = HistoryKeyValues(Utf8Of(select.Column(2)));
    const std::string action = Utf8Of(select.Column(3));
    entry.action = action.empty() ? 'U' : action[0];
    entry.changed = Utf8Of(select.Column(4));
    entry.userId = Utf8Of(select.Column(5));
    entry.programId = Utf8Of(select.Column(6));
    entry.outside = OptionalText(select.Column(7));
    entry.fields = HistoryFieldsOf(Utf8Of(select.Column(8)));
    return entry;
}

// The entries `sql` selects (kEntryColumns), in its order, that `keep` keeps, at most `limit`.
template <class Keep>
std::vector<HistoryEntry> ReadEntries(Database& company, std::string_view sql,
                                      const std::vector<Variant>& parameters, int64_t limit, Keep keep) {
    std::vector<HistoryEntry> entries;
    const auto select = company.Prepare(sql);
    BindAll(*select, parameters);
    while (static_cast<int64_t>(entries.size()) < limit && select->Step()) {
        HistoryEntry entry = EntryOf(*select);
        if (keep(entry)) entries.push_back(std::move(entry));
    }
    select->Reset();
    return entries;
}

// UTF-8 text with its ASCII letters in lower case, as SQLite's lower() makes it.
std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Letters compared without regard to case, as the search's LIKE did.
bool Holds(std::string_view value, std::string_view search) {
    return AsciiLower(value).find(AsciiLower(search)) != std::string::npos;
}

// A LIKE pattern that finds `text` anywhere, its own wildcards taken literally.
std::string AnywherePattern(std::string_view text) {
    std::string pattern = "%";
    for (const char c : AsciiLower(text)) {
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
    return ReadEntries(
        company,
        "SELECT " + std::string(kEntryColumns) +
            " FROM HISTORY WHERE TABLE_NAME = ? AND KEY_TEXT = ? ORDER BY ENTRY_ID DESC LIMIT ?",
        {WideTextOf(table), WideTextOf(HistoryKeyText(key)), Variant(limit)}, limit,
        [](const HistoryEntry&) { return true; });
}

std::vector<HistoryEntry> ReadDeletedRecords(Database& company, std::string_view table,
                                             std::string_view search, int64_t limit) {
    // A row is deleted when its key's newest entry deleted it. The search looks at the values that
    // entry recorded, which are every value the row had: the LIKE finds the entries whose text
    // holds it anywhere, and of those the ones where a value holds it count.
    const std::string trimmed(platform::TrimmedView(search));
    const std::string sql =
        "SELECT " + std::string(kEntryColumns) +
        " FROM HISTORY d WHERE TABLE_NAME = ? AND \"ACTION\" = 'D' AND NOT EXISTS "
        "(SELECT 1 FROM HISTORY n WHERE n.TABLE_NAME = d.TABLE_NAME AND n.KEY_TEXT = d.KEY_TEXT "
        "AND n.ENTRY_ID > d.ENTRY_ID) AND lower(FIELDS) LIKE ? ESCAPE '\\' ORDER BY ENTRY_ID DESC";
    const Variant pattern = WideTextOf(AnywherePattern(trimmed));
    return ReadEntries(company, sql, {WideTextOf(table), pattern}, limit,
                       [&trimmed](const HistoryEntry& entry) {
                           return std::ranges::any_of(entry.fields, [&trimmed](const HistoryField& field) {
                               return field.oldValue && Holds(*field.oldValue, trimmed);
                           });
                       });
}

int64_t PurgeHistory(Database& company, std::string_view before) {
    TransactionGuard transaction(company);
    const int64_t removed =
        ExecuteWrite(company, "DELETE FROM HISTORY WHERE CHANGED < ?", {WideTextOf(before)});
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
