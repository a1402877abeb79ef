/*
 * Turns a table's columns and rows into a packet of the provider protocol. FieldDefinition gives
 * each column a [name, type, size, required flag, 0, Empty] entry. WireValue converts each stored
 * value to the Variant kind the wire expects for its column. EncodePacket combines the two, moving
 * row values into the packet and converting only those not yet in wire form.
 */
#include "server/module/Packets.h"

#include "platform/db/DbTypes.h"
#include "platform/db/ProviderProtocol.h"
#include "server/storage/TableDef.h"
#include "server/storage/Utf8Text.h"

#include <utility>

namespace server {
namespace {

using platform::Variant;

Variant FieldDefinition(const ColumnDef& column) {
    platform::TFieldType type = platform::ftString;
    int size = 0;
    switch (column.type) {
        case ColumnType::Text:
            // A text column without a positive size goes out as a memo, with the column's size
            // passed as is.
            type = column.size > 0 ? platform::ftString : platform::ftMemo;
            size = column.size;
            break;
        case ColumnType::Integer:
            type = platform::ftInteger;
            break;
        case ColumnType::Real:
            type = platform::ftFloat;
            break;
    }
    return Variant::ArrayOf({WideTextOf(column.name), static_cast<int>(type), size,
                             column.notNull ? platform::wire::kRequired : 0, 0, Variant()});
}

// Whether the value is what the wire carries for the column as it stands.
bool InWireForm(const ColumnDef& column, const Variant& stored) {
    // Null is the only empty value already in wire form, so Empty is converted to Null. An integer
    // of any ordinal type passes as it is.
    if (stored.IsEmptyOrNull()) return stored.Type() == platform::varNull;
    switch (column.type) {
        case ColumnType::Text:
            return stored.Type() == platform::varOleStr;
        case ColumnType::Integer:
            return stored.IsOrdinal();
        case ColumnType::Real:
            return stored.Type() == platform::varDouble;
    }
    return true;
}

}  // namespace

Variant MetaDataOf(const TableDef& table) {
    std::vector<Variant> definitions;
    definitions.reserve(table.columns.size());
    for (const ColumnDef& column : table.columns) definitions.push_back(FieldDefinition(column));
    return Variant::ArrayOf(std::move(definitions));
}

Variant WireValue(const ColumnDef& column, const Variant& stored) {
    // A value already in wire form is returned unchanged. Otherwise Empty becomes Null, and text,
    // integer and real values become wide text, a 64-bit integer and a double.
    if (InWireForm(column, stored)) return stored;
    if (stored.IsEmptyOrNull()) return Variant::Null();
    switch (column.type) {
        case ColumnType::Text:
            return WideTextOf(Utf8Of(stored));
        case ColumnType::Integer:
            return Variant(stored.AsInt64());
        case ColumnType::Real:
            return Variant(stored.AsFloat());
    }
    return stored;
}

Variant WireValue(const ColumnDef& column, Variant&& stored) {
    // Moves a value that is already in wire form and otherwise falls back to the converting
    // overload.
    if (InWireForm(column, stored)) return std::move(stored);
    return WireValue(column, std::as_const(stored));
}

Variant EncodePacket(const TableDef& layout, bool withMetaData, std::vector<Row> rows, bool endOfData) {
    std::vector<Variant> wireRows;
    wireRows.reserve(rows.size());
    for (Row& row : rows) {
        std::vector<Variant> values;
        values.reserve(row.size());
        // Values beyond the table's column count are dropped, and a shorter row gives a shorter
        // wire row.
        for (size_t column = 0; column < row.size() && column < layout.columns.size(); ++column)
            values.push_back(WireValue(layout.columns[column], std::move(row[column])));
        wireRows.push_back(Variant::ArrayOf(std::move(values)));
    }
    // Without metadata the first slot holds an Empty Variant, which keeps the packet's three-part
    // layout.
    return Variant::ArrayOf({withMetaData ? MetaDataOf(layout) : Variant(),
                             Variant::ArrayOf(std::move(wireRows)), Variant(endOfData)});
}

}  // namespace server
