#pragma once
// Data packets on the client side: field definitions from the provider's metadata and records from
// its rows, with every value turned from its wire form into the form records keep (and back).

#include "platform/core/Variant.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/RecordTable.h"

#include <memory>
#include <vector>

namespace platform {

/// Field definitions of a packet's metadata; EDatabaseError "Invalid data packet: ..." when it is
/// not laid out as the protocol says.
std::vector<TFieldDef> DecodeMetaData(const Variant& metaData);
/// The metadata of a packet for these definitions (what a provider sends).
Variant EncodeMetaData(const std::vector<TFieldDef>& defs);

/// A wire value in the form records keep for the type; wire texts are read in the client's data
/// code page.
Variant FromWire(TFieldType type, const Variant& value);
/// A kept value as the wire carries it.
Variant ToWire(TFieldType type, const Variant& value);

/// Records for the rows of a packet: values in column order, then Null up to `width` (calculated
/// columns); the rows of nested dataset columns become nested tables. Raises EDatabaseError for a
/// malformed row and the conversion error for a value that does not fit its column; nothing is
/// returned then, so a failed packet leaves no half-read rows behind.
std::vector<std::unique_ptr<Record>> DecodeRows(const Variant& rows, const std::vector<TFieldDef>& defs,
                                                size_t width, const RecordTable& table);

/// Number of dataset columns among the definitions.
size_t CountNestedColumns(const std::vector<TFieldDef>& defs);
/// Position among the dataset columns of column `column` (which must be one).
size_t NestedSlot(const std::vector<TFieldDef>& defs, size_t column);

}  // namespace platform
