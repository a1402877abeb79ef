#pragma once
// What an import holds of the file and of its check: columns with their mapping, rows with their
// status and problems, and the counts a preview and a report show.

#include "platform/core/Variant.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace framework {

/// Add new codes only, change existing ones (found by key), or both. An import never deletes.
enum class ImportMode : uint8_t { kAdd, kChange, kBoth };

/// kUnchecked: read, not checked yet (a preview checks the rows on screen first).
enum class RowStatus : uint8_t { kNew, kChanged, kUnchanged, kRefused, kAdded, kUpdated, kUnchecked };

struct ImportColumn {
    /// The heading in the file (screen text).
    std::string heading;
    /// The field it fills; empty: the column is skipped.
    std::string field;
    /// Mapped by hand (kept for the user) rather than by its heading.
    bool byHand = false;
};

struct ImportProblem {
    /// The file's column (from 0); -1: the row as a whole.
    int column = -1;
    /// Screen text.
    std::string reason;
};

struct ImportRow {
    /// The row's number in its sheet, and the sheet (0 the chosen one, 1 its first continuation).
    uint32_t number = 0;
    uint16_t sheet = 0;
    RowStatus status = RowStatus::kUnchecked;
    /// The file's cells as screen texts, one per column.
    std::vector<std::string> cells;
    /// The values the file gives the fields, in the order of the import's targets; null where the
    /// file has nothing (a change leaves that field as it is stored).
    std::vector<platform::Variant> values;
    /// What the entry's handlers gave the fields the file left empty (the full name from the short
    /// one): by target, for a new row only, as a new record typed on the screen gets them.
    std::vector<std::pair<uint16_t, platform::Variant>> filled;
    /// The first one is the reason the row is refused.
    std::vector<ImportProblem> problems;
    /// How many of the problems come from reading the file (they lead); the others from the check.
    uint16_t readProblems = 0;
    /// The digest of the stored row a change was checked against.
    uint64_t storedDigest = 0;
};

struct ImportCounts {
    int added = 0;
    int changed = 0;
    int unchanged = 0;
    int refused = 0;
};

/// Whether a row is refused (now or when it was applied).
inline bool IsRefused(const ImportRow& row) {
    return row.status == RowStatus::kRefused;
}

}  // namespace framework
