#pragma once
// How the values of each field type are kept in records: one Variant type per field type, so that
// comparing, indexing and building deltas never meet two representations of the same value.

#include "platform/core/Variant.h"
#include "platform/db/DbTypes.h"

namespace platform {

/// ANSI string kinds: string, fixed char, memo (text kept as ANSI bytes).
bool IsAnsiTextType(TFieldType type);
/// Binary kinds: BLOB, graphic, bytes (kept as the raw bytes in an ANSI string).
bool IsBinaryType(TFieldType type);

/// The Variant type of kept values: varString for texts and bytes, varOleStr for wide strings,
/// varInteger for small integer, integer, word and auto-increment, varInt64, varDouble for float,
/// varCurrency for currency and BCD, varBoolean, varDate for dates and times; varVariant (kept as
/// given) for the rest.
VarType StoredVarType(TFieldType type);

/// `value` in the kept form; Empty and Null give Null. A value that does not convert raises the
/// Variant conversion error (EVariantTypeCastError, EVariantError for a value out of range).
Variant ToStoredValue(TFieldType type, const Variant& value);

/// Kept values of the same column: equal when both are Null or both compare equal.
bool SameStoredValue(const Variant& a, const Variant& b);

}  // namespace platform
