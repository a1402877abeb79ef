// Comparison of variants.
#include "platform/core/Variant.h"

#include "platform/core/Exceptions.h"

namespace platform {

namespace {

bool IsIntegral(const Variant& v) {
    // Empty counts as integral, so it compares as 0 against ordinals.
    return v.IsEmpty() || v.IsOrdinal();
}

// Both operands are empty, booleans, numbers or dates.
std::partial_ordering CompareNumbers(const Variant& a, const Variant& b) {
    // Integral pairs compare exactly as int64_t, with a boolean True reading as -1. So True
    // compared with 0 is less.
    if (IsIntegral(a) && IsIntegral(b)) return a.AsInt64() <=> b.AsInt64();
    if (a.Type() == varCurrency && b.Type() == varCurrency) return a.AsCurrency() <=> b.AsCurrency();
    // Mixed kinds fall back to doubles, so a NaN operand yields unordered.
    return a.AsFloat() <=> b.AsFloat();
}

std::partial_ordering CompareTexts(const Variant& a, const Variant& b) {
    if (a.Type() == varOleStr && b.Type() == varOleStr) return a.AsWideString() <=> b.AsWideString();
    return a.AsString() <=> b.AsString();
}

// Text read as the kind of value it is compared with.
Variant TextAs(const Variant& text, const Variant& other) {
    // A string that does not parse as the other kind raises from this conversion.
    if (other.Type() == varBoolean) return text.AsBoolean();
    if (other.Type() == varDate) return Variant::FromDate(text.AsDateTime());
    return text.AsFloat();
}

}  // namespace

std::partial_ordering Variant::Compare(const Variant& other) const {
    if (IsArray() || other.IsArray()) throw EVariantError("Invalid variant operation");
    // Null is equivalent only to Null and is unordered against everything else.
    if (IsNull() || other.IsNull())
        return IsNull() && other.IsNull() ? std::partial_ordering::equivalent
                                          : std::partial_ordering::unordered;
    if (IsDispatch() || other.IsDispatch()) {
        if (!IsDispatch() || !other.IsDispatch()) throw EVariantError("Invalid variant operation");
        // Dispatch values compare only by identity; distinct objects are unordered rather than
        // less or greater.
        return AsDispatch() == other.AsDispatch() ? std::partial_ordering::equivalent
                                                  : std::partial_ordering::unordered;
    }
    if (IsString() && other.IsString()) return CompareTexts(*this, other);
    if (IsString())
        return other.IsEmpty() ? CompareTexts(*this, other) : CompareNumbers(TextAs(*this, other), other);
    if (other.IsString())
        return IsEmpty() ? CompareTexts(*this, other) : CompareNumbers(*this, TextAs(other, *this));
    return CompareNumbers(*this, other);
}

}  // namespace platform
