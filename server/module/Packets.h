#pragma once
// Packets of the provider protocol for rows of a table: the field definitions its columns give and
// the values as the wire carries them.

#include "server/storage/Query.h"

#include <vector>

namespace server {

struct ColumnDef;
struct TableDef;

/// The field definitions of the table's columns: a text column with a size is a string of that many
/// bytes, one without a size a memo, integer and real columns integer and float fields; NOT NULL
/// columns are required.
platform::Variant MetaDataOf(const TableDef& table);

/// A stored value as the wire carries it for `column`: Null stays Null, texts are wide, numbers take
/// the column's kind.
platform::Variant WireValue(const ColumnDef& column, const platform::Variant& stored);
/// The same, taking over a value that is in wire form already instead of copying it.
platform::Variant WireValue(const ColumnDef& column, platform::Variant&& stored);

/// [metadata (when asked), rows in wire form, endOfData] for rows holding the table's columns in
/// order. The rows' values move into the packet.
platform::Variant EncodePacket(const TableDef& layout, bool withMetaData, std::vector<Row> rows,
                               bool endOfData);

}  // namespace server
