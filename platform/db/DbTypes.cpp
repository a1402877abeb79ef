/*
 * Names the field types and kinds. It keeps a short name table for messages and builds enumeration
 * type information for the property system. It also tests whether a type holds numbers.
 */
#include "platform/db/DbTypes.h"

#include "platform/vcl/TypeInfo.h"

#include <array>
#include <string_view>

namespace platform {
namespace {

// Sized ftGuid + 1, with one name per enumerator in declaration order. An enumerator added after
// ftGuid falls outside the table and prints as Unknown.
constexpr std::array<std::string_view, ftGuid + 1> kFieldTypeNames = {
    "Unknown",    "String",    "SmallInt",  "Integer",    "Word",      "Boolean",     "Float",   "Currency",
    "BCD",        "Date",      "Time",      "DateTime",   "Bytes",     "VarBytes",    "AutoInc", "Blob",
    "Memo",       "Graphic",   "FmtMemo",   "ParadoxOle", "dBaseOle",  "TypedBinary", "Cursor",  "FixedChar",
    "WideString", "LargeInt",  "ADT",       "Array",      "Reference", "DataSet",     "OraBlob", "OraClob",
    "Variant",    "Interface", "IDispatch", "Guid",
};

}  // namespace

// Boolean, date and time types are not numeric, but ftAutoInc is.
bool IsNumericFieldType(TFieldType type) {
    switch (type) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftAutoInc:
        case ftLargeint:
        case ftFloat:
        case ftCurrency:
        case ftBCD:
            return true;
        default:
            return false;
    }
}

std::string FieldTypeName(TFieldType type) {
    const auto index = static_cast<size_t>(type);
    // Any ordinal outside the table prints as "Unknown". A negative value cast to size_t becomes
    // huge and fails the check as well.
    return std::string(index < kFieldTypeNames.size() ? kFieldTypeNames[index] : "Unknown");
}

const TypeInfo& FieldTypeType() {
    // The names follow the enum's declaration order, one per enumerator. The static is built on
    // the first call and then shared.
    static const TypeInfo type = EnumerationType(
        "TFieldType",
        {"ftUnknown",    "ftString",     "ftSmallint", "ftInteger",     "ftWord",      "ftBoolean",
         "ftFloat",      "ftCurrency",   "ftBCD",      "ftDate",        "ftTime",      "ftDateTime",
         "ftBytes",      "ftVarBytes",   "ftAutoInc",  "ftBlob",        "ftMemo",      "ftGraphic",
         "ftFmtMemo",    "ftParadoxOle", "ftDBaseOle", "ftTypedBinary", "ftCursor",    "ftFixedChar",
         "ftWideString", "ftLargeint",   "ftADT",      "ftArray",       "ftReference", "ftDataSet",
         "ftOraBlob",    "ftOraClob",    "ftVariant",  "ftInterface",   "ftIDispatch", "ftGuid"});
    return type;
}

const TypeInfo& FieldKindType() {
    // The five field kinds, in declaration order.
    static const TypeInfo type = EnumerationType(
        "TFieldKind", {"fkData", "fkCalculated", "fkLookup", "fkInternalCalc", "fkAggregate"});
    return type;
}

}  // namespace platform
