/*
 * Converts data packets between their Variant wire layout and the client's field definitions and
 * records. DecodeMetaData and EncodeMetaData map each six-element definition array to a TFieldDef
 * and back, recursing into the children of dataset columns. DecodeRows checks each row against the
 * definitions, converts scalar values with FromWire and turns dataset columns into nested
 * RecordTables through DecodeNestedTable, which calls DecodeRows again. The helpers index every
 * array from its own low bound, so packets with any lower bound read the same way.
 */
#include "platform/db/Packet.h"

#include "platform/core/Exceptions.h"
#include "platform/db/ProviderProtocol.h"
#include "platform/db/StoredValue.h"
#include "platform/db/WireText.h"

#include <algorithm>

namespace platform {
namespace {

// Every decoding failure goes through here, so all of them carry the same "Invalid data packet: "
// prefix.
[[noreturn]] void RaiseInvalidPacket(const std::string& reason) {
    throw EDatabaseError("Invalid data packet: " + reason);
}

/// The elements of a 1-D array, or the error naming `what`.
const Variant& CheckedArray(const Variant& value, const char* what) {
    // Only one-dimensional arrays pass; a scalar, Empty or a two-dimensional array raises with
    // `what` in the message.
    if (!value.IsArray() || value.DimCount() != 1) RaiseInvalidPacket(std::string(what) + " is not an array");
    return value;
}

// Inclusive bounds: an array with bounds 1..6 has 6 - 1 + 1 = 6 elements.
int Count(const Variant& array) {
    return array.HighBound() - array.LowBound() + 1;
}

// `index` is zero-based; with a low bound of 1, Element(a, 0) reads a[1].
const Variant& Element(const Variant& array, int index) {
    return array[array.LowBound() + index];
}

TFieldDef DecodeFieldDef(const Variant& item) {
    const Variant& def = CheckedArray(item, "a field definition");
    // All six positions must exist, up to kDefChildren (5), so at least 6 elements, even when the
    // children element is Empty.
    if (Count(def) < wire::kDefChildren + 1) RaiseInvalidPacket("a field definition is too short");
    TFieldDef result;
    result.name = WireToAnsi(Element(def, wire::kDefName).AsWideString());
    const int type = Element(def, wire::kDefType).AsInteger();
    // Only ordinals above ftUnknown and up to ftGuid are accepted, so the static_cast below always
    // gets a listed TFieldType.
    if (type <= ftUnknown || type > ftGuid)
        RaiseInvalidPacket("field " + result.name + " has an unknown type");
    result.dataType = static_cast<TFieldType>(type);
    result.size = Element(def, wire::kDefSize).AsInteger();
    const int attributes = Element(def, wire::kDefAttributes).AsInteger();
    result.required = (attributes & wire::kRequired) != 0;
    result.readOnly = (attributes & wire::kReadOnly) != 0;
    result.precision = Element(def, wire::kDefPrecision).AsInteger();
    const Variant& children = Element(def, wire::kDefChildren);
    // Children are decoded only for dataset columns; for any other type the element is ignored,
    // whatever it holds.
    if (result.dataType == ftDataSet) result.childDefs = DecodeMetaData(children);
    return result;
}

std::unique_ptr<RecordTable> DecodeNestedTable(const Variant& rows, const TFieldDef& def) {
    // Each nested record gets one slot per dataset column among the child definitions, so nesting
    // can go more than one level deep.
    auto table = std::make_unique<RecordTable>(CountNestedColumns(def.childDefs));
    // An Empty or Null rows element yields an empty nested table instead of an error.
    if (rows.IsEmptyOrNull()) return table;
    // The width is the number of child definitions, so nested records carry no extra Null slots.
    for (auto& record : DecodeRows(rows, def.childDefs, def.childDefs.size(), *table))
        table->AddFetched(std::move(record));
    return table;
}

}  // namespace

std::vector<TFieldDef> DecodeMetaData(const Variant& metaData) {
    const Variant& defs = CheckedArray(metaData, "the metadata");
    std::vector<TFieldDef> result;
    result.reserve(Count(defs));
    for (int i = 0; i < Count(defs); ++i) result.push_back(DecodeFieldDef(Element(defs, i)));
    return result;
}

Variant EncodeMetaData(const std::vector<TFieldDef>& defs) {
    std::vector<Variant> items;
    items.reserve(defs.size());
    for (const TFieldDef& def : defs) {
        // The same bits DecodeFieldDef tests, so encoding and then decoding keeps required and
        // readOnly.
        const int attributes = (def.required ? wire::kRequired : 0) | (def.readOnly ? wire::kReadOnly : 0);
        items.push_back(Variant::ArrayOf(
            {AnsiToWire(def.name), static_cast<int>(def.dataType), def.size, attributes, def.precision,
             def.dataType == ftDataSet ? EncodeMetaData(def.childDefs) : Variant()}));
    }
    return Variant::ArrayOf(std::move(items));
}

Variant FromWire(TFieldType type, const Variant& value) {
    // Only ANSI text columns that arrive as wide strings are converted through WireToAnsi; every
    // other case goes to ToStoredValue.
    if (IsAnsiTextType(type) && value.Type() == varOleStr) return Variant(WireToAnsi(value.AsWideString()));
    return ToStoredValue(type, value);
}

Variant ToWire(TFieldType type, const Variant& value) {
    // Empty and Null both go out as Null.
    if (value.IsEmptyOrNull()) return Variant::Null();
    if (IsAnsiTextType(type))
        return Variant(value.Type() == varString ? AnsiToWire(value.AnsiTextView()) : AnsiToWire(value.AsString()));
    if (IsBinaryType(type)) return Variant::FromBytes(value.AsString());
    return value;
}

std::vector<std::unique_ptr<Record>> DecodeRows(const Variant& rows, const std::vector<TFieldDef>& defs,
                                                size_t width, const RecordTable& table) {
    const Variant& list = CheckedArray(rows, "the rows");
    std::vector<std::unique_ptr<Record>> records;
    records.reserve(Count(list));
    for (int r = 0; r < Count(list); ++r) {
        const Variant& row = CheckedArray(Element(list, r), "a row");
        // Each row must have exactly one value per definition, including dataset columns; for
        // example, 4 values against 5 definitions raises.
        if (Count(row) != static_cast<int>(defs.size()))
            RaiseInvalidPacket("row " + std::to_string(r) + " has " + std::to_string(Count(row)) +
                               " values for " + std::to_string(defs.size()) + " fields");
        // Slots past defs.size() stay Null. With 3 definitions and width 5, each record gets 5
        // values, and the last two stay Null.
        std::vector<Variant> values(std::max(width, defs.size()), Variant::Null());
        auto record = table.NewRecord({});
        // Counts the dataset columns passed so far, so it matches NestedSlot for the current
        // column.
        size_t nested = 0;
        for (size_t c = 0; c < defs.size(); ++c) {
            const Variant& value = Element(row, static_cast<int>(c));
            // A dataset column leaves its values slot Null; its rows live only in record->nested.
            if (defs[c].dataType == ftDataSet)
                record->nested[nested++] = DecodeNestedTable(value, defs[c]);
            else
                values[c] = FromWire(defs[c].dataType, value);
        }
        // Values are assigned only after every column converted, so a conversion error drops the
        // record and the records built before it.
        record->values = std::move(values);
        records.push_back(std::move(record));
    }
    return records;
}

size_t CountNestedColumns(const std::vector<TFieldDef>& defs) {
    return static_cast<size_t>(std::count_if(defs.begin(), defs.end(),
                                             [](const TFieldDef& def) { return def.dataType == ftDataSet; }));
}

size_t NestedSlot(const std::vector<TFieldDef>& defs, size_t column) {
    // For dataset, int, dataset, string columns, column 2 gets slot 1, because one dataset column
    // comes before it.
    return static_cast<size_t>(std::count_if(defs.begin(), defs.begin() + static_cast<std::ptrdiff_t>(column),
                                             [](const TFieldDef& def) { return def.dataType == ftDataSet; }));
}

}  // namespace platform
