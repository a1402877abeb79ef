#pragma once
// A client's delta laid over the provider's table: its column names resolved to the table's columns
// (any other name refuses the whole delta), the positions of the key and of FLAG, and checked access
// to its entries' values.

#include "platform/core/Variant.h"

#include <optional>
#include <string>
#include <vector>

namespace server {

struct ColumnDef;
struct TableDef;

class DeltaLayout {
  public:
    /// ERequestRefused when `delta` is not [fieldNames, entries], names a column `table` does not
    /// have or twice, or lacks a key column or FLAG.
    DeltaLayout(const platform::Variant& delta, const TableDef& table);

    size_t Width() const { return columns_.size(); }
    const ColumnDef& Column(size_t position) const { return *columns_[position]; }
    /// The column's position in the table's column order.
    size_t TableIndex(size_t position) const { return tableIndexes_[position]; }
    /// The position in the delta of a column of the table; nullopt when the delta leaves it out.
    std::optional<size_t> PositionOf(const ColumnDef& column) const;
    /// Positions in the delta of the key columns, in key order.
    const std::vector<size_t>& KeyPositions() const { return keyPositions_; }
    size_t FlagPosition() const { return flagPosition_; }
    const std::vector<platform::Variant>& Entries() const { return entries_; }

    /// The values of an entry's row (old or new values) as one per column; ERequestRefused when they
    /// are not an array of Width() values.
    std::vector<platform::Variant> Values(const platform::Variant& values) const;

  private:
    std::vector<const ColumnDef*> columns_;
    std::vector<size_t> tableIndexes_;
    std::vector<size_t> keyPositions_;
    size_t flagPosition_ = 0;
    std::vector<platform::Variant> entries_;
};

/// The elements of a one-dimensional array from its low bound; ERequestRefused naming `what` for
/// anything else.
std::vector<platform::Variant> DeltaArray(const platform::Variant& value, const std::string& what);

}  // namespace server
