#pragma once
// Reading and purging the record history the engine keeps (server/storage/History.h): a record's
// entries, the records of a table whose last entry deleted them, and the entries older than a
// moment. The remote data module serves the first two to the window of a program's table, bound
// to the session; qvtool shows and purges.

#include "server/storage/History.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class Database;

struct HistoryEntry {
    int64_t id = 0;
    std::string table;
    /// The row's key values in key order.
    std::vector<std::string> key;
    /// 'I', 'U' or 'D'.
    char action = 'U';
    /// UTC, YYYYMMDDhhnnsszzz.
    std::string changed;
    /// Who wrote through the server (a tool has no user).
    std::string userId;
    std::string programId;
    /// For a write from outside the server: the database account (empty where the engine has none).
    std::optional<std::string> outside;
    /// In the order the entry keeps them.
    std::vector<HistoryField> fields;
};

/// How many entries a read answers at most when the caller names no limit.
inline constexpr int64_t kHistoryReadLimit = 500;

/// The entries of the row of `table` with that key, newest first, at most `limit`.
std::vector<HistoryEntry> ReadRecordHistory(Database& company, std::string_view table,
                                            const std::vector<std::string>& key,
                                            int64_t limit = kHistoryReadLimit);

/// The rows of `table` whose last entry deleted them, each by that entry (the values the row had),
/// newest first, at most `limit`. With a `search` text, only rows one of whose values held it
/// (letters compared without regard to case), key values and names included.
std::vector<HistoryEntry> ReadDeletedRecords(Database& company, std::string_view table,
                                             std::string_view search, int64_t limit = kHistoryReadLimit);

/// Removes the entries written before `before` (a compact UTC date-time, YYYYMMDD[hhnnss[zzz]]),
/// with their fields, in a transaction of its own; answers how many entries went.
int64_t PurgeHistory(Database& company, std::string_view before);

/// The system parameter with the days a company keeps its history; none, empty or 0: for ever.
inline constexpr std::string_view kHistoryDaysParameter = "HISTORY_DAYS";

/// The moment `days` days before now, as PurgeHistory takes it; nullopt for a value of the
/// parameter that keeps everything. A value that is no whole number of days is refused
/// (ERequestRefused), naming the parameter.
std::optional<std::string> HistoryCutoff(std::string_view daysParameter);

/// Now in UTC, YYYYMMDDhhnnsszzz.
std::string UtcNow();

}  // namespace server
