/*
 * Reads the server's history answers, which are nested one-dimensional variant arrays, into
 * THistoryEntry values with their texts converted from the shell. It rebuilds a record's version
 * after any entry by undoing the newer entries from the current row, and turns compact UTC moments
 * into local date-times in the company's style. Malformed parts are skipped, not raised.
 */
#include "framework/history/RecordVersions.h"

#include "framework/data/ShellTexts.h"
#include "framework/kernel/LibStrs.h"
#include "platform/core/AnsiString.h"
#include "platform/core/DateTime.h"

#include <cstdio>
#include <ctime>

namespace framework {
namespace {

using platform::Variant;

// Only a one-dimensional array yields elements, from its low to its high bound; a scalar, a null
// or a matrix yields none, so callers skip it.
std::vector<Variant> Elements(const Variant& value) {
    std::vector<Variant> elements;
    if (!value.IsArray() || value.DimCount() != 1) return elements;
    for (int i = value.LowBound(); i <= value.HighBound(); ++i) elements.push_back(value[i]);
    return elements;
}

std::string Text(const Variant& value) {
    return value.IsEmptyOrNull() ? std::string() : brokers::TextFromShell(value);
}

// Keeps null apart from an empty text: a column that had no value reads nullopt, while one holding
// '' reads an empty string.
std::optional<std::string> OptionalText(const Variant& value) {
    if (value.IsEmptyOrNull()) return std::nullopt;
    return brokers::TextFromShell(value);
}

}  // namespace

std::string ColumnKey(std::string_view name) {
    return platform::AnsiUpperCase(name);
}

std::vector<THistoryEntry> HistoryEntriesOf(const Variant& answer) {
    std::vector<THistoryEntry> entries;
    for (const Variant& item : Elements(answer)) {
        const std::vector<Variant> parts = Elements(item);
        // An item with fewer than eight parts is dropped; the parts are id, moment, user, program,
        // action, outside account, key values and fields.
        if (parts.size() < 8) continue;
        THistoryEntry& entry = entries.emplace_back();
        entry.id = parts[0].IsEmptyOrNull() ? 0 : parts[0].AsInt64();
        entry.changed = Text(parts[1]);
        entry.userId = Text(parts[2]);
        entry.programId = Text(parts[3]);
        const std::string action = Text(parts[4]);
        // An empty action counts as a change, like the struct's default.
        entry.action = action.empty() ? 'U' : action[0];
        entry.outside = OptionalText(parts[5]);
        for (const Variant& value : Elements(parts[6])) entry.key.push_back(Text(value));
        for (const Variant& field : Elements(parts[7])) {
            const std::vector<Variant> values = Elements(field);
            // Each field is a triple of name, old value and new value; the name is upper-cased so
            // it matches TRowValues' keys.
            if (values.size() < 3) continue;
            entry.fields.push_back(
                {ColumnKey(Text(values[0])), OptionalText(values[1]), OptionalText(values[2])});
        }
    }
    return entries;
}

TRowValues LastValues(const THistoryEntry& deletion) {
    TRowValues values;
    for (const THistoryField& field : deletion.fields) values[field.name] = field.oldValue;
    return values;
}

std::optional<TRowValues> VersionAfter(const std::vector<THistoryEntry>& entries, size_t index,
                                       const TRowValues& now) {
    if (index >= entries.size()) return std::nullopt;
    // Example, newest first: [0] changes PAY 100→120, [1] changes PAY 90→100, [2] inserts, and now
    // is {PAY 120}. Index 1 undoes entry 0 and gives {PAY 100}, the row entry 1 wrote; index 2
    // also undoes entry 1 and gives {PAY 90}.
    std::optional<TRowValues> row = now;
    // Back from now over every newer entry: a change gives its fields their old values, an insert
    // leaves no row before it, a delete the row it removed.
    for (size_t newer = 0; newer < index; ++newer) {
        const THistoryEntry& entry = entries[newer];
        if (entry.action == 'I') {
            row.reset();
        } else if (entry.action == 'D') {
            row = LastValues(entry);
        } else {
            // A change met after a newer insert cleared the row starts from an empty row, so its
            // old values are still recorded.
            if (!row) row.emplace();
            for (const THistoryField& field : entry.fields) (*row)[field.name] = field.oldValue;
        }
    }
    // Right after a delete there was no row, whatever the walk rebuilt.
    if (entries[index].action == 'D') return std::nullopt;
    return row;
}

std::string LocalMomentText(std::string_view utc, int dateStyle, std::string_view dateSeparator) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    const std::string text(utc);
    // Needs at least 14 characters, all digits; the fixed widths read only the first 14, so the
    // 789 of 20240501123456789 is ignored.
    if (text.size() < 14 || text.find_first_not_of("0123456789") != std::string::npos ||
        std::sscanf(text.c_str(), "%4d%2d%2d%2d%2d%2d", &year, &month, &day, &hour, &minute, &second) != 6)
        return text;
    std::tm moment{};
    moment.tm_year = year - 1900;
    moment.tm_mon = month - 1;
    moment.tm_mday = day;
    moment.tm_hour = hour;
    moment.tm_min = minute;
    moment.tm_sec = second;
    // timegm reads the fields as UTC; localtime_r then gives the workstation's time.
    const std::time_t seconds = timegm(&moment);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return text;
    platform::TDateTime date = 0;
    if (!platform::TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date)) return text;
    char time[16];
    std::snprintf(time, sizeof time, " %02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return DateToStyledText(dateStyle, dateSeparator, date) + time;
}

}  // namespace framework
