// Applying a delta to a memory provider's table: all entries on a copy, kept only when the refusals
// stay within maxErrors.
#include "platform/db/MemoryProvider.h"

#include "platform/core/AnsiString.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DbTypes.h"
#include "platform/db/MemoryTable_p.h"
#include "platform/db/ProviderProtocol.h"
#include "platform/db/RecordOrder.h"
#include "platform/db/WireText.h"

#include <optional>

namespace platform {
namespace {

// The context is the key text. It appears in the error entry and also keys the per-row error code
// that SwapErrorCode chains.
struct Refusal {
    int code;
    std::string message;
    std::string context;
    Variant current;  // the row as the table has it, or Empty
};

// Delta arrays may have any lower bound, so index 0 here always means the first element.
const Variant& At(const Variant& array, int index) {
    return array[array.LowBound() + index];
}

bool Same(const Variant& a, const Variant& b) {
    try {
        // Values that cannot be compared count as different, so Modify refuses with kRecordChanged
        // instead of throwing.
        return CompareStoredValues(a, b, false) == 0;
    } catch (const EVariantError&) {
        return false;
    }
}

/// Applies one delta entry to `rows`; the refusal when the table cannot take it.
class EntryApplier {
  public:
    // The applier holds references and must not outlive them. columns_ maps the delta position d
    // to the table's column index.
    EntryApplier(const MemoryTable& table, std::vector<MemoryRow>& rows, const std::vector<int>& columns)
        : table_(table), rows_(rows), columns_(columns) {}

    std::optional<Refusal> Apply(const Variant& entry) {
        // Nested changes are tested before the kind, so any entry carrying them is refused,
        // deletes included.
        if (!At(entry, wire::kEntryNested).IsEmptyOrNull())
            return Refusal{
                MemoryProvider::kNestedNotSupported, "Nested changes are not supported", {}, Variant()};
        const Variant& oldValues = At(entry, wire::kEntryOldValues);
        const Variant& newValues = At(entry, wire::kEntryNewValues);
        switch (At(entry, wire::kEntryKind).AsInteger()) {
            case ukInsert:
                return Insert(newValues);
            case ukModify:
                return Modify(oldValues, newValues);
            case ukDelete:
                return Delete(oldValues);
            default:
                // An unknown kind aborts the whole call; the table is untouched because the
                // entries are applied to a copy.
                throw EOleError("Invalid delta: unknown update kind");
        }
    }

  private:
    /// A full row from delta values (Empty or missing columns are Null).
    MemoryRow RowFrom(const Variant& values) const {
        // Empty marks a column the delta did not send, and such columns stay Null. For columns {2,
        // 0} and values [Empty, 5], the row gets 5 in column 0 and Null elsewhere.
        MemoryRow row(table_.Defs().size(), Variant::Null());
        for (size_t d = 0; d < columns_.size(); ++d)
            if (const Variant& value = At(values, static_cast<int>(d)); !value.IsEmpty())
                row[columns_[d]] = value;
        return row;
    }

    std::string Context(const MemoryRow& row) const { return table_.KeyText(table_.KeyOf(row)); }

    std::optional<Refusal> Insert(const Variant& newValues) {
        MemoryRow row = RowFrom(newValues);
        // Required columns are checked on the full row, so a required column absent from the delta
        // is refused too.
        for (size_t c = 0; c < row.size(); ++c)
            if (table_.Defs()[c].required && row[c].IsEmptyOrNull())
                return Refusal{MemoryProvider::kRequiredMissing,
                               "Field '" + table_.Defs()[c].name + "' must have a value", Context(row),
                               Variant()};
        // The existing row goes back as the current value, which lets the client compare it with
        // its own.
        if (const auto existing = table_.Find(rows_, table_.KeyOf(row)))
            return Refusal{MemoryProvider::kKeyViolation, "Key violation", Context(row),
                           Variant::ArrayOf(rows_[*existing])};
        table_.InsertSorted(rows_, std::move(row));
        return std::nullopt;
    }

    std::optional<Refusal> Modify(const Variant& oldValues, const Variant& newValues) {
        const MemoryRow old = RowFrom(oldValues);
        const auto at = table_.Find(rows_, table_.KeyOf(old));
        if (!at)
            return Refusal{MemoryProvider::kRecordNotFound, "Record not found or changed by another user",
                           Context(old), Variant()};
        MemoryRow row = rows_[*at];
        for (size_t d = 0; d < columns_.size(); ++d) {
            const Variant& value = At(newValues, static_cast<int>(d));
            // Only sent columns count: an Empty new value is neither compared with the stored one
            // nor written.
            if (value.IsEmpty()) continue;
            if (!Same(row[columns_[d]], At(oldValues, static_cast<int>(d))))
                return Refusal{MemoryProvider::kRecordChanged, "Record changed by another user", Context(old),
                               Variant::ArrayOf(rows_[*at])};
            row[columns_[d]] = value;
        }
        // A changed key moves the row; a key another row has refuses the change.
        MemoryRow original = std::move(rows_[*at]);
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(*at));
        // The context is taken before the row is moved, so it names the new key.
        const std::string context = Context(row);
        if (!table_.InsertSorted(rows_, std::move(row))) {
            // On a collision the untouched original goes back at its old key.
            table_.InsertSorted(rows_, std::move(original));
            return Refusal{MemoryProvider::kKeyViolation, "Key violation", context, Variant()};
        }
        return std::nullopt;
    }

    std::optional<Refusal> Delete(const Variant& oldValues) {
        const MemoryRow old = RowFrom(oldValues);
        const auto at = table_.Find(rows_, table_.KeyOf(old));
        if (!at)
            return Refusal{MemoryProvider::kRecordNotFound, "Record not found or changed by another user",
                           Context(old), Variant()};
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(*at));
        return std::nullopt;
    }

    const MemoryTable& table_;
    std::vector<MemoryRow>& rows_;
    const std::vector<int>& columns_;
};

}  // namespace

Variant MemoryProvider::ApplyUpdates(std::span<Variant> args) {
    if (args.size() < 4)
        throw EOleError("AS_ApplyUpdates takes a provider, a delta, maxErrors and an error counter");
    MemoryTable& table =
        Find(args[0].Type() == varOleStr ? WireToAnsi(args[0].AsWideString()) : args[0].ToStr());
    const Variant& delta = args[1];
    const int maxErrors = args[2].AsInteger();

    std::vector<int> columns;
    // All names are resolved first, so an unknown field throws before any entry is applied.
    const Variant& names = At(delta, wire::kDeltaFieldNames);
    for (int i = names.LowBound(); i <= names.HighBound(); ++i) {
        const std::string name = WireToAnsi(names[i].AsWideString());
        const int column = table.ColumnIndex(name);
        if (column < 0) throw EOleError("Invalid delta: unknown field " + name);
        columns.push_back(column);
    }

    // Entries are applied to a copy. A throw, or a refusal over the limit, leaves the table's rows
    // as they were.
    std::vector<MemoryRow> rows = table.Rows();
    EntryApplier applier(table, rows, columns);
    std::vector<Variant> errors;
    bool committed = true;
    const Variant& entries = At(delta, wire::kDeltaEntries);
    for (int i = 0; i <= entries.HighBound() - entries.LowBound(); ++i) {
        if (failApplyAfter_ == i) {
            failApplyAfter_ = -1;
            throw EOleError("The provider failed while applying updates");
        }
        const std::optional<Refusal> refusal = applier.Apply(At(entries, i));
        if (!refusal) continue;
        // This happens even for a batch that is not kept, so a key refused again later still
        // reports this code as its previous one.
        const int previous = table.SwapErrorCode(refusal->context, refusal->code);
        errors.push_back(
            Variant::ArrayOf({Variant::ArrayOf({i}), AnsiToWire(refusal->message),
                              AnsiToWire(refusal->context), refusal->code, previous, refusal->current}));
        // A negative maxErrors means no limit. With 0, the first refusal keeps nothing; with 1,
        // one refused entry is skipped and the rest are kept.
        if (maxErrors >= 0 && static_cast<int>(errors.size()) > maxErrors) {
            committed = false;
            break;
        }
    }
    if (committed) table.Rows() = std::move(rows);
    // args[3] is an out argument that receives the number of refusals.
    args[3] = Variant(static_cast<int>(errors.size()));
    // The result pairs the error entries with whether the rows were kept.
    return Variant::ArrayOf({Variant::ArrayOf(std::move(errors)), Variant(committed)});
}

}  // namespace platform
