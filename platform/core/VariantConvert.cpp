// Conversions of a variant's value to the other types.
#include "platform/core/Variant.h"

#include <cfloat>
#include <cmath>

#include "platform/core/AnsiString.h"
#include "platform/core/CodePage.h"
#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"

namespace platform {

namespace {

// Inclusive limits that ToCheckedInteger checks against.
struct IntegerRange {
    int64_t min;
    int64_t max;
};

IntegerRange RangeOf(VarType type) {
    switch (type) {
        case varSmallint:
            return {INT16_MIN, INT16_MAX};
        case varInteger:
            return {INT32_MIN, INT32_MAX};
        case varShortInt:
            return {INT8_MIN, INT8_MAX};
        case varByte:
            return {0, UINT8_MAX};
        case varWord:
            return {0, UINT16_MAX};
        case varLongWord:
            return {0, UINT32_MAX};
        default:
            // varInt64 and any unlisted type get the full int64_t range.
            return {INT64_MIN, INT64_MAX};
    }
}

// Currency to integer, rounding half to even like the floating conversions.
int64_t RoundCurrency(int64_t scaled) {
    // The value carries four implied decimals. Division truncates toward zero, so the remainder
    // keeps the value's sign.
    int64_t whole = scaled / 10000;
    const int64_t rest = scaled % 10000;
    const int64_t magnitude = rest < 0 ? -rest : rest;
    // Examples: 25000 gives 2 (an exact half rounds to even), 35000 gives 4, -15000 gives -2 and
    // 24999 gives 2.
    if (magnitude > 5000 || (magnitude == 5000 && whole % 2 != 0)) whole += rest < 0 ? -1 : 1;
    return whole;
}

// Currency as text: up to four decimals, trailing zeros dropped.
std::string CurrencyToText(int64_t scaled) {
    // Negation is done in unsigned arithmetic, so even INT64_MIN has a magnitude.
    const uint64_t magnitude = scaled < 0 ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
    std::string text = std::to_string(magnitude / 10000);
    if (scaled < 0) text.insert(text.begin(), '-');
    if (const uint64_t fraction = magnitude % 10000; fraction != 0) {
        std::string digits = std::to_string(fraction);
        digits.insert(0, 4 - digits.size(), '0');
        // Example: -12500 gives "1", then "-1", and the fraction "2500" is trimmed to "25", giving
        // "-1.25". 10050 pads "50" to "0050" and gives "1.005".
        text += '.' + digits.substr(0, digits.find_last_not_of('0') + 1);
    }
    return text;
}

}  // namespace

int64_t Variant::ToCheckedInteger(VarType target) const {
    // Floats are rounded half to even, as the floating-point unit does by default.
    const auto fromFloat = [&](double number) {
        const double rounded = std::nearbyint(number);
        // The negated test also rejects NaN, which fails every comparison. 2^63 itself lies
        // outside int64_t, so it is excluded.
        if (!(rounded >= -0x1p63 && rounded < 0x1p63)) RaiseOverflow(target);
        return static_cast<int64_t>(rounded);
    };
    int64_t value = 0;
    switch (type_) {
        case varEmpty:
            break;
        case varBoolean:
            // Boolean True converts to -1.
            value = std::get<bool>(value_) ? -1 : 0;
            break;
        case varCurrency:
            value = RoundCurrency(std::get<int64_t>(value_));
            break;
        case varSingle:
        case varDouble:
        case varDate:
            value = fromFloat(std::get<double>(value_));
            break;
        case varString:
        case varOleStr: {
            const std::string text = ToText(target);
            double number = 0;
            // Integer text is parsed exactly first. Only when that fails is the text read as a
            // float and rounded, so "2.5" gives 2.
            if (TryStrToInt64(text, value)) break;
            if (!TryStrToFloat(text, number)) RaiseCastError(target);
            value = fromFloat(number);
            break;
        }
        default:
            if (!IsOrdinal()) RaiseCastError(target);
            value = std::get<int64_t>(value_);
    }
    const IntegerRange range = RangeOf(target);
    // One range check covers every source. For example, 300 overflows varByte while 255 does not.
    if (value < range.min || value > range.max) RaiseOverflow(target);
    return value;
}

double Variant::ToDouble(VarType target) const {
    switch (type_) {
        case varEmpty:
            return 0;
        case varBoolean:
            return std::get<bool>(value_) ? -1 : 0;
        case varCurrency:
            return Currency{std::get<int64_t>(value_)}.ToDouble();
        case varSingle:
        case varDouble:
        case varDate:
            return std::get<double>(value_);
        case varString:
        case varOleStr: {
            double number = 0;
            // Parse failures raise a cast error naming the requested target, not the source type.
            if (!TryStrToFloat(ToText(target), number)) RaiseCastError(target);
            return number;
        }
        default:
            if (!IsOrdinal()) RaiseCastError(target);
            return static_cast<double>(std::get<int64_t>(value_));
    }
}

std::string Variant::ToText(VarType target) const {
    switch (type_) {
        case varEmpty:
            return {};
        case varBoolean:
            return std::get<bool>(value_) ? "True" : "False";
        case varSingle:
        case varDouble:
            return FloatToStr(std::get<double>(value_));
        case varCurrency:
            return CurrencyToText(std::get<int64_t>(value_));
        case varDate:
            return DateTimeToStr(std::get<double>(value_));
        case varString:
            return std::get<std::string>(value_);
        case varOleStr:
            return WideToAnsi(std::get<std::u16string>(value_));
        default:
            if (!IsOrdinal()) RaiseCastError(target);
            // Ordinal types print as integers; any other type raises a cast error naming the
            // target.
            return IntToStr(std::get<int64_t>(value_));
    }
}

std::string Variant::AsString() const {
    return ToText(varString);
}

std::u16string Variant::AsWideString() const {
    // Wide strings are returned unchanged, skipping the narrow round trip.
    if (type_ == varOleStr) return std::get<std::u16string>(value_);
    return AnsiToWide(ToText(varOleStr));
}

int64_t Variant::AsInt64() const {
    return ToCheckedInteger(varInt64);
}

bool Variant::AsBoolean() const {
    switch (type_) {
        case varEmpty:
            return false;
        case varBoolean:
            return std::get<bool>(value_);
        case varString:
        case varOleStr: {
            const std::string text = ToText(varBoolean);
            // Text is compared with "true" and "false" through SameText. Any other text must read
            // as a number, where non-zero means true.
            if (SameText(text, "true")) return true;
            if (SameText(text, "false")) return false;
            return ToDouble(varBoolean) != 0;
        }
        default:
            return ToDouble(varBoolean) != 0;
    }
}

Currency Variant::AsCurrency() const {
    if (type_ == varCurrency) return Currency{std::get<int64_t>(value_)};
    // Ordinals other than Boolean are scaled by 10000 exactly, after a check that the product
    // cannot overflow. Booleans and all other types go through a double.
    if (IsOrdinal() && type_ != varBoolean) {
        const int64_t value = std::get<int64_t>(value_);
        if (value < INT64_MIN / 10000 || value > INT64_MAX / 10000) RaiseOverflow(varCurrency);
        return Currency{value * 10000};
    }
    return Currency::FromDouble(ToDouble(varCurrency));
}

TDateTime Variant::AsDateTime() const {
    if (!IsString()) return ToDouble(varDate);
    TDateTime date = 0;
    if (!TryStrToDateTime(ToText(varDate), date)) RaiseCastError(varDate);
    return date;
}

DispatchPtr Variant::OtherAsDispatch() const {
    // Only Empty converts to a null dispatch; every other type raises.
    if (type_ == varEmpty) return nullptr;
    RaiseCastError(varDispatch);
}

std::string Variant::ToStr() const {
    return IsEmptyOrNull() ? std::string() : AsString();
}

Variant Variant::AsType(VarType type) const {
    // The same type, or varVariant (accept any type), returns an unchanged copy.
    if (type == type_ || type == varVariant) return *this;
    switch (type) {
        case varEmpty:
            return Variant();
        case varNull:
            return Null();
        case varSmallint:
        case varInteger:
        case varShortInt:
        case varByte:
        case varWord:
        case varLongWord:
        case varInt64:
            // All integer targets share one checked path, which rounds and range-checks for the
            // exact target.
            return Variant(type, ToCheckedInteger(type));
        case varSingle: {
            const double value = ToDouble(type);
            // Finite values beyond float range raise, while infinities and NaN pass on to the
            // float cast.
            if (std::isfinite(value) && std::fabs(value) > FLT_MAX) RaiseOverflow(type);
            return FromSingle(static_cast<float>(value));
        }
        case varDouble:
            return AsFloat();
        case varCurrency:
            return AsCurrency();
        case varDate:
            return FromDate(AsDateTime());
        case varOleStr:
            return AsWideString();
        case varString:
            return AsString();
        case varBoolean:
            return AsBoolean();
        case varDispatch:
            return AsDispatch();
        default:
            RaiseCastError(type);
    }
}

}  // namespace platform
