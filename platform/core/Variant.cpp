/*
 * Holds the out-of-line parts of Variant: type names for messages, currency rounding, the named
 * factories, the ordinal test and the exceptions raised when a conversion fails. Each factory
 * pairs a type code with one of a few storage kinds. Several codes therefore share int64_t or
 * double storage, and only the code tells them apart.
 */
#include "platform/core/Variant.h"

#include <cmath>

#include "platform/core/Exceptions.h"

namespace platform {

// The type code sits in the storage's tail padding through [[no_unique_address]], and a size above
// 40 bytes would mean it no longer fits there.
static_assert(sizeof(Variant) == 40, "the type belongs in the storage's tail padding");

std::string VarTypeAsText(VarType type) {
    // Masking drops the varArray bit, which comes back as the prefix "Array ".
    const auto base = static_cast<VarType>(type & varTypeMask);
    std::string text;
    switch (base) {
        case varEmpty:
            text = "Empty";
            break;
        case varNull:
            text = "Null";
            break;
        case varSmallint:
            text = "Smallint";
            break;
        case varInteger:
            text = "Integer";
            break;
        case varSingle:
            text = "Single";
            break;
        case varDouble:
            text = "Double";
            break;
        case varCurrency:
            text = "Currency";
            break;
        case varDate:
            text = "Date";
            break;
        case varOleStr:
            text = "OleStr";
            break;
        case varDispatch:
            text = "Dispatch";
            break;
        case varError:
            text = "Error";
            break;
        case varBoolean:
            text = "Boolean";
            break;
        case varVariant:
            text = "Variant";
            break;
        case varShortInt:
            text = "ShortInt";
            break;
        case varByte:
            text = "Byte";
            break;
        case varWord:
            text = "Word";
            break;
        case varLongWord:
            text = "LongWord";
            break;
        case varInt64:
            text = "Int64";
            break;
        case varString:
            text = "String";
            break;
        default:
            // A code without a name shows as "$" and its decimal value, such as "$13".
            text = "$" + std::to_string(base);
    }
    return (type & varArray) != 0 ? "Array " + text : text;
}

Currency Currency::FromDouble(double value) {
    // nearbyint rounds in the current rounding mode, which under the default mode sends ties to
    // even.
    const double scaled = std::nearbyint(value * 10000.0);
    // Both limits are powers of two, so the comparison is exact.
    if (!(scaled >= -0x1p63 && scaled < 0x1p63))
        throw EVariantError("Overflow while converting variant of type (Double) into type (Currency)");
    return Currency{static_cast<int64_t>(scaled)};
}

// A null pointer reads as empty text.
Variant::Variant(const char* text) : Variant(std::string(text ? text : "")) {}

Variant::Variant(const char16_t* text) : Variant(std::u16string(text ? text : u"")) {}

Variant Variant::Null() {
    // Null and Empty hold the same empty storage, and only the type code tells them apart.
    return Variant(varNull, std::monostate{});
}
Variant Variant::FromDate(TDateTime value) {
    return Variant(varDate, value);
}
Variant Variant::FromSmallint(int16_t value) {
    return Variant(varSmallint, int64_t{value});
}
Variant Variant::FromShortInt(int8_t value) {
    return Variant(varShortInt, int64_t{value});
}
Variant Variant::FromByte(uint8_t value) {
    return Variant(varByte, int64_t{value});
}
Variant Variant::FromWord(uint16_t value) {
    return Variant(varWord, int64_t{value});
}
Variant Variant::FromLongWord(uint32_t value) {
    return Variant(varLongWord, int64_t{value});
}
Variant Variant::FromSingle(float value) {
    // A single is kept in double storage, and only varSingle marks it.
    return Variant(varSingle, double{value});
}

Variant Variant::MakeDispatch(DispatchPtr object) {
    // A null object gives Empty, never a varDispatch holding nothing.
    if (!object) return Variant();
    return Variant(varDispatch, std::move(object));
}

bool Variant::IsOrdinal() const {
    // An array's code carries varArray, so no array counts as ordinal.
    switch (type_) {
        case varSmallint:
        case varInteger:
        case varBoolean:
        case varShortInt:
        case varByte:
        case varWord:
        case varLongWord:
        case varInt64:
            return true;
        default:
            return false;
    }
}

void Variant::RaiseUnsignedOverflow() {
    // The integer constructor raises this for an unsigned 64-bit value above INT64_MAX.
    throw EVariantError("Overflow while converting variant of type (UInt64) into type (Int64)");
}

void Variant::RaiseCastError(VarType target) const {
    // For example: Could not convert variant of type (Null) into type (Integer).
    throw EVariantTypeCastError("Could not convert variant of type (" + VarTypeAsText(type_) +
                                ") into type (" + VarTypeAsText(target) + ")");
}

void Variant::RaiseOverflow(VarType target) const {
    throw EVariantError("Overflow while converting variant of type (" + VarTypeAsText(type_) +
                        ") into type (" + VarTypeAsText(target) + ")");
}

}  // namespace platform
