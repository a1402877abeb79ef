#pragma once
// The record history as the window works with it: the server's entries read into GB texts, the
// version of a record right after one of its entries (walking back from the record as it is), and
// the moments of the entries in the workstation's local time.

#include "platform/core/Variant.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

/// One changed column of an entry, its values in GB; nullopt where the row had none.
struct THistoryField {
    std::string name;
    std::optional<std::string> oldValue;
    std::optional<std::string> newValue;
};

struct THistoryEntry {
    int64_t id = 0;
    /// UTC, YYYYMMDDhhnnsszzz.
    std::string changed;
    std::string userId;
    std::string programId;
    /// Set for a write from outside the server: the database account, empty where there is none.
    std::optional<std::string> outside;
    /// 'I' added, 'U' changed, 'D' deleted.
    char action = 'U';
    std::vector<std::string> key;
    std::vector<THistoryField> fields;
};

/// Column name (upper case) to value, GB; a column that is absent or nullopt had no value.
using TRowValues = std::map<std::string, std::optional<std::string>>;

/// The entries of an answer of GetHistory or GetDeletedRecords, newest first as the server gives
/// them; anything that is no such answer gives none.
std::vector<THistoryEntry> HistoryEntriesOf(const platform::Variant& answer);

/// The values the entry of a delete recorded: every value the row had.
TRowValues LastValues(const THistoryEntry& deletion);

/// The row right after `entries[index]` (entries newest first), found from the row as it is now by
/// undoing every newer entry; nullopt when the row did not exist then (that entry deleted it).
std::optional<TRowValues> VersionAfter(const std::vector<THistoryEntry>& entries, size_t index,
                                       const TRowValues& now);

/// "2024/05/01 20:34:56": the moment of a UTC compact date-time in the workstation's local time,
/// its date in the company's date style; the text itself when it is no such moment.
std::string LocalMomentText(std::string_view utc, int dateStyle, std::string_view dateSeparator);

/// The column name as the rows are keyed: upper case.
std::string ColumnKey(std::string_view name);

}  // namespace framework
