/*
 * Gives each field type one Variant type for stored values, converts values into that type, and
 * compares values that are already converted. StoredVarType sorts text and binary kinds with the
 * two predicates, ToStoredValue uses it, and SameStoredValue relies on both values having passed
 * through ToStoredValue.
 */
#include "platform/db/StoredValue.h"

namespace platform {

bool IsAnsiTextType(TFieldType type) {
    return type == ftString || type == ftFixedChar || type == ftMemo || type == ftFmtMemo ||
           type == ftOraClob;
}

bool IsBinaryType(TFieldType type) {
    switch (type) {
        case ftBlob:
        case ftGraphic:
        case ftTypedBinary:
        case ftBytes:
        case ftVarBytes:
        case ftOraBlob:
        case ftParadoxOle:
        case ftDBaseOle:
            return true;
        default:
            return false;
    }
}

VarType StoredVarType(TFieldType type) {
    // Text and binary kinds are checked first because both map to varString: ftMemo and ftBlob
    // both give varString.
    if (IsAnsiTextType(type) || IsBinaryType(type)) return varString;
    switch (type) {
        case ftWideString:
            return varOleStr;
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftAutoInc:
            return varInteger;
        case ftLargeint:
            return varInt64;
        case ftFloat:
            return varDouble;
        case ftCurrency:
        case ftBCD:
            return varCurrency;
        case ftBoolean:
            return varBoolean;
        case ftDate:
        case ftTime:
        case ftDateTime:
            return varDate;
        default:
            return varVariant;
    }
}

Variant ToStoredValue(TFieldType type, const Variant& value) {
    if (value.IsEmptyOrNull()) return Variant::Null();
    // A binary value given as an array is packed into its bytes rather than converted with AsType.
    if (IsBinaryType(type) && value.IsArray()) return Variant(value.AsBytes());
    return value.AsType(StoredVarType(type));
}

bool SameStoredValue(const Variant& a, const Variant& b) {
    // Null and Empty count as the same missing value: Null against Empty gives true, and Null
    // against 5 gives false.
    if (a.IsEmptyOrNull() || b.IsEmptyOrNull()) return a.IsEmptyOrNull() == b.IsEmptyOrNull();
    // Arrays cannot be compared; count them as changed.
    if (a.Type() != b.Type() || a.IsArray()) return false;
    // Types must already match, so Integer 1 and Double 1.0 count as different; ToStoredValue
    // gives every value of one column the same type.
    return a.Compare(b) == 0;
}

}  // namespace platform
