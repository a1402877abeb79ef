#pragma once
// The delta: a table's unapplied changes as the provider receives them (layout in
// ProviderProtocol.h), and the map from its entries back to the records they came from, so that the
// provider's verdict on each entry reaches the right record.

#include "platform/core/Variant.h"
#include "platform/db/DbTypes.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/RecordTable.h"

#include <memory>
#include <span>
#include <vector>

namespace platform {

/// The records behind the entries of one (possibly nested) delta.
struct DeltaSource {
    struct NestedSource {
        int entry;
        int column;
        std::unique_ptr<DeltaSource> source;
    };

    RecordTable* table = nullptr;
    const std::vector<TFieldDef>* defs = nullptr;
    std::vector<Record*> records;  ///< by entry
    std::vector<TUpdateKind> kinds;
    std::vector<NestedSource> nested;

    /// The source of the nested delta of an entry's dataset column; nullptr when there is none.
    const DeltaSource* Child(int entry, int column) const;
};

struct BuiltDelta {
    Variant delta;
    std::unique_ptr<DeltaSource> source;
};

/// The delta of every record with changes (of its own or in its nested tables), in natural order.
BuiltDelta BuildDelta(RecordTable& table, const std::vector<TFieldDef>& defs);

/// One entry of a delta, named by a path [entry] or [entry, column, nested entry, ...].
struct DeltaEntryRef {
    const DeltaSource* source = nullptr;
    int entry = -1;
    Record* RecordOf() const { return source->records[entry]; }
    TUpdateKind Kind() const { return source->kinds[entry]; }
};

/// The entry a path names; nullopt-like (source nullptr) when the path names none.
DeltaEntryRef ResolveDeltaPath(const DeltaSource& root, std::span<const int> path);

/// Accepts the changes of every entry except the refused ones, in the whole tree.
void CommitDelta(const DeltaSource& root, std::span<const DeltaEntryRef> refused);

}  // namespace platform
