/*
 * Turns a RecordTable's unapplied changes into the wire delta. While doing so it fills a
 * DeltaSource tree that records the record and update kind behind each entry. MakeDelta writes the
 * column names and calls BuildEntries, which calls MakeDelta again for each changed nested table
 * and files the child source under its parent entry and column. After the provider answers,
 * ResolveDeltaPath turns entry paths into DeltaEntryRefs. CommitDelta then commits every entry
 * that was not refused, nested tables before their masters. The tree keeps raw pointers to tables
 * and records, so these must stay alive until the commit.
 */
#include "platform/db/Delta.h"

#include "platform/db/Packet.h"
#include "platform/db/ProviderProtocol.h"
#include "platform/db/StoredValue.h"
#include "platform/db/WireText.h"

#include <algorithm>

namespace platform {
namespace {

// Dataset columns are sent Empty; their changes travel as nested deltas.
Variant RowToWire(const std::vector<Variant>& values, const std::vector<TFieldDef>& defs) {
    std::vector<Variant> row;
    row.reserve(defs.size());
    for (size_t c = 0; c < defs.size(); ++c)
        row.push_back(defs[c].dataType == ftDataSet ? Variant() : ToWire(defs[c].dataType, values[c]));
    return Variant::ArrayOf(std::move(row));
}

/// New values of a modified row: only the changed columns, Empty elsewhere.
Variant ChangedToWire(const Record& record, const std::vector<TFieldDef>& defs) {
    // Every column starts Empty. With defs [ID, Name, Price] and only Name changed, the row is
    // [Empty, "new", Empty]. The original values are read only for modified records.
    std::vector<Variant> row(defs.size());
    if (record.status == usModified)
        for (size_t c = 0; c < defs.size(); ++c)
            if (defs[c].dataType != ftDataSet && !SameStoredValue(record.values[c], (*record.original)[c]))
                row[c] = ToWire(defs[c].dataType, record.values[c]);
    return Variant::ArrayOf(std::move(row));
}

TUpdateKind KindOf(const Record& record) {
    if (record.status == usInserted) return ukInsert;
    if (record.status == usDeleted) return ukDelete;
    return ukModify;  // modified, or unchanged itself with nested changes
}

// Declared ahead because BuildEntries and MakeDelta call each other.
Variant MakeDelta(RecordTable& table, const std::vector<TFieldDef>& defs, DeltaSource& source);

Variant BuildEntries(RecordTable& table, const std::vector<TFieldDef>& defs, DeltaSource& source) {
    // Records and kinds are appended as entries are made, so records[i] is the record of entry i.
    source.table = &table;
    source.defs = &defs;
    std::vector<Variant> entries;
    entries.reserve(static_cast<size_t>(table.ChangeCount()));
    for (const auto& owned : table.Records()) {
        Record& record = *owned;
        // Unchanged records get no entry, so entry numbers count only changed records. If only
        // records 1 and 3 changed, they become entries 0 and 1.
        if (!record.HasChanges()) continue;
        const int entry = static_cast<int>(entries.size());
        const TUpdateKind kind = KindOf(record);

        std::vector<Variant> nested;
        size_t slot = 0;
        for (size_t c = 0; c < defs.size(); ++c) {
            if (defs[c].dataType != ftDataSet) continue;
            // slot counts only dataset columns: nested[k] is the table of the k-th ftDataSet
            // column, not of column c.
            RecordTable* child = record.nested[slot++].get();
            if (!child || !child->HasChanges()) continue;
            auto childSource = std::make_unique<DeltaSource>();
            nested.push_back(
                Variant::ArrayOf({static_cast<int>(c), MakeDelta(*child, defs[c].childDefs, *childSource)}));
            // Filed under the parent entry and column c, which is the key Child looks up.
            source.nested.push_back({entry, static_cast<int>(c), std::move(childSource)});
        }

        // Moved in, not copied from an initializer list: one delta holds every changed row.
        std::vector<Variant> fields;
        fields.reserve(4);
        // Each entry holds four fields. The first is the kind. The second is the old values, Empty
        // for inserts. The third is the new values: the full row for inserts, Empty for deletes,
        // and only the changed columns for modifications. The fourth is the nested [column, delta]
        // pairs, or Empty.
        fields.emplace_back(static_cast<int>(kind));
        fields.push_back(kind == ukInsert ? Variant() : RowToWire(record.ServerValues(), defs));
        fields.push_back(kind == ukInsert   ? RowToWire(record.values, defs)
                         : kind == ukDelete ? Variant()
                                            : ChangedToWire(record, defs));
        fields.push_back(nested.empty() ? Variant() : Variant::ArrayOf(std::move(nested)));
        entries.push_back(Variant::ArrayOf(std::move(fields)));
        source.records.push_back(&record);
        source.kinds.push_back(kind);
    }
    return Variant::ArrayOf(std::move(entries));
}

Variant MakeDelta(RecordTable& table, const std::vector<TFieldDef>& defs, DeltaSource& source) {
    std::vector<Variant> names;
    names.reserve(defs.size());
    for (const TFieldDef& def : defs) names.push_back(AnsiToWire(def.name));
    Variant entries = BuildEntries(table, defs, source);
    // The delta is [names, entries], and the names come in defs order, the same order as each
    // row's values.
    return Variant::ArrayOf({Variant::ArrayOf(std::move(names)), std::move(entries)});
}

// Refs match on both the source and the index, so entry 2 of a nested delta is not entry 2 of the
// root.
bool IsRefused(const DeltaSource& source, int entry, std::span<const DeltaEntryRef> refused) {
    return std::any_of(refused.begin(), refused.end(),
                       [&](const DeltaEntryRef& ref) { return ref.source == &source && ref.entry == entry; });
}

bool HasRefusedEntries(const DeltaSource& source, std::span<const DeltaEntryRef> refused);

/// A refused row in the nested tables of an entry.
bool HasRefusedBelow(const DeltaSource& source, int entry, std::span<const DeltaEntryRef> refused) {
    return std::any_of(source.nested.begin(), source.nested.end(),
                       [&](const DeltaSource::NestedSource& nested) {
                           // HasRefusedEntries recurses, so a refused row at any depth below the
                           // entry counts.
                           return nested.entry == entry && HasRefusedEntries(*nested.source, refused);
                       });
}

bool HasRefusedEntries(const DeltaSource& source, std::span<const DeltaEntryRef> refused) {
    for (size_t entry = 0; entry < source.records.size(); ++entry) {
        const int index = static_cast<int>(entry);
        // Returns true as soon as one entry of this source, or one below it, is refused.
        if (IsRefused(source, index, refused) || HasRefusedBelow(source, index, refused)) return true;
    }
    return false;
}

void CommitTree(const DeltaSource& source, std::span<const DeltaEntryRef> refused) {
    std::vector<Record*> accepted;
    for (size_t entry = 0; entry < source.records.size(); ++entry) {
        const int index = static_cast<int>(entry);
        // A deleted master whose nested rows were refused stays, so that those rows live on.
        const bool keep = source.kinds[entry] == ukDelete && HasRefusedBelow(source, index, refused);
        // A deleted master with a refused nested row is not committed.
        if (!IsRefused(source, index, refused) && !keep) accepted.push_back(source.records[entry]);
    }
    // Nested tables first: a committed deleted master would take them with it.
    for (const auto& nested : source.nested) CommitTree(*nested.source, refused);
    // Each table's Commit receives only its own accepted records.
    source.table->Commit(accepted);
}

}  // namespace

const DeltaSource* DeltaSource::Child(int entry, int column) const {
    // Returns the first match, after a linear search.
    for (const auto& item : nested)
        if (item.entry == entry && item.column == column) return item.source.get();
    return nullptr;
}

BuiltDelta BuildDelta(RecordTable& table, const std::vector<TFieldDef>& defs) {
    BuiltDelta built;
    built.source = std::make_unique<DeltaSource>();
    built.delta = MakeDelta(table, defs, *built.source);
    return built;
}

DeltaEntryRef ResolveDeltaPath(const DeltaSource& root, std::span<const int> path) {
    const DeltaSource* source = &root;
    // Pairs of (column, nested entry) follow the first entry.
    if (path.empty() || path.size() % 2 == 0) return {};
    int entry = path[0];
    for (size_t i = 1; i < path.size(); i += 2) {
        source = source->Child(entry, path[i]);
        if (!source) return {};
        entry = path[i + 1];
    }
    // Only the last entry is range-checked; earlier ones must match a filed child.
    if (entry < 0 || entry >= static_cast<int>(source->records.size())) return {};
    return {source, entry};
}

void CommitDelta(const DeltaSource& root, std::span<const DeltaEntryRef> refused) {
    CommitTree(root, refused);
}

}  // namespace platform
