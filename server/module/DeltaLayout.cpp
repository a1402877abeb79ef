/*
 * Parses a client's delta against a table. Each field name is resolved to one of the table's
 * columns and its table index, then the positions of the key columns and of FLAG are found among
 * them. The entries are kept so the applier can read each row through Values. Any malformed part
 * raises ERequestRefused, either from the constructor or from Values.
 */
#include "server/module/DeltaLayout.h"

#include "platform/db/ProviderProtocol.h"
#include "server/module/RowColumns.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/TableDef.h"
#include "server/storage/Utf8Text.h"

#include <algorithm>

namespace server {
namespace {

constexpr std::string_view kFlag = "FLAG";

// Answers the delta position of the table column `name`. The delta is refused both when the table
// has no such column (FindColumn gives null) and when the delta leaves that column out.
size_t RequiredPosition(const std::vector<const ColumnDef*>& columns, std::string_view name,
                        const TableDef& table) {
    const ColumnDef* column = FindColumn(table, name);
    const auto at = std::ranges::find(columns, column);
    if (!column || at == columns.end())
        throw ERequestRefused("the delta must carry column " + std::string(name) + " of " + table.name);
    return static_cast<size_t>(at - columns.begin());
}

}  // namespace

// Copies the elements from LowBound through HighBound, so zero-based and one-based arrays give the
// same vector. A non-array or a multi-dimensional array is refused.
std::vector<platform::Variant> DeltaArray(const platform::Variant& value, const std::string& what) {
    if (!value.IsArray() || value.DimCount() != 1)
        throw ERequestRefused("invalid delta: " + what + " is no array");
    std::vector<platform::Variant> elements;
    elements.reserve(static_cast<size_t>(value.HighBound() - value.LowBound() + 1));
    for (int i = value.LowBound(); i <= value.HighBound(); ++i) elements.push_back(value[i]);
    return elements;
}

DeltaLayout::DeltaLayout(const platform::Variant& delta, const TableDef& table) {
    const auto parts = DeltaArray(delta, "the delta");
    // The entries sit at index kDeltaEntries, so the delta needs more parts than that index. The
    // field names are read at kDeltaFieldNames.
    if (parts.size() <= platform::wire::kDeltaEntries)
        throw ERequestRefused("invalid delta: it has no entries");
    for (const platform::Variant& name :
         DeltaArray(parts[platform::wire::kDeltaFieldNames], "the field names")) {
        const std::string text = Utf8Of(name);
        const ColumnDef* column = FindColumn(table, text);
        if (!column)
            throw ERequestRefused("invalid delta: " + table.name + " has no column \"" + text + "\"");
        // A repeated name is refused, so each table column has at most one delta position and
        // PositionOf has a single answer.
        if (std::ranges::find(columns_, column) != columns_.end())
            throw ERequestRefused("invalid delta: column " + column->name + " appears twice");
        columns_.push_back(column);
        // The column's offset within table.columns is recorded as its table index.
        tableIndexes_.push_back(static_cast<size_t>(column - table.columns.data()));
    }
    // Every key column and FLAG must be sent, because the applier matches modified and deleted
    // rows on the key and on FLAG.
    for (const std::string& key : table.primaryKey)
        keyPositions_.push_back(RequiredPosition(columns_, key, table));
    flagPosition_ = RequiredPosition(columns_, kFlag, table);
    const platform::Variant& entries = parts[platform::wire::kDeltaEntries];
    // Empty or Null entries leave entries_ empty, giving a delta with nothing to apply. Anything
    // else must be an array.
    if (!entries.IsEmptyOrNull()) entries_ = DeltaArray(entries, "the entries");
}

std::optional<size_t> DeltaLayout::PositionOf(const ColumnDef& column) const {
    const auto at = std::ranges::find(columns_, &column);
    if (at == columns_.end()) return std::nullopt;
    return static_cast<size_t>(at - columns_.begin());
}

std::vector<platform::Variant> DeltaLayout::Values(const platform::Variant& values) const {
    // A row must carry exactly one value per delta column, so the positions from KeyPositions and
    // FlagPosition always fall within it.
    std::vector<platform::Variant> row = DeltaArray(values, "an entry's row");
    if (row.size() != columns_.size())
        throw ERequestRefused("invalid delta: a row has " + std::to_string(row.size()) + " values for " +
                              std::to_string(columns_.size()) + " columns");
    return row;
}

}  // namespace server
