/*
 * Converts numbers to text and back. ParseInteger serves both integer widths: it parses the
 * magnitude in the unsigned type with from_chars, checks the range for decimal text, and applies
 * the sign by unsigned wrap-around. TryStrToFloat checks the first character before from_chars
 * parses the rest. FloatToStr has snprintf round the value to 15 significant digits in scientific
 * form, then rebuilds the digits and exponent in general format.
 */
#include "platform/core/NumberText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <type_traits>

namespace platform {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Only ' ' counts as a blank; a tab makes the parse fail.
std::string_view SkipLeadingSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
}

// Takes a leading '+' or '-' off `s`; true for '-'.
bool TakeSign(std::string_view& s) {
    if (s.empty() || (s.front() != '+' && s.front() != '-')) return false;
    const bool negative = s.front() == '-';
    s.remove_prefix(1);
    return negative;
}

template <class Int>
bool ParseInteger(std::string_view s, Int& value) {
    using Unsigned = std::make_unsigned_t<Int>;
    s = SkipLeadingSpaces(s);
    const bool negative = TakeSign(s);
    int base = 10;
    // The sign comes before the prefix: "-$10" gives -16, and "$-10" fails.
    if (s.starts_with('$')) {
        base = 16;
        s.remove_prefix(1);
    } else if (s.starts_with("0x") || s.starts_with("0X")) {
        base = 16;
        s.remove_prefix(2);
    }
    Unsigned magnitude = 0;
    // from_chars for an unsigned type takes no sign, so "--5" and "0x-1" fail. A magnitude too
    // large for the unsigned type fails as well: "$100000000" for int32_t.
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
    // s.empty() rejects a prefix or sign with no digits, such as "-" or "0x".
    if (s.empty() || error != std::errc() || end != s.data() + s.size()) return false;
    if (base == 10) {
        // For int32_t the limit is 2147483647, or 2147483648 when negative, so "-2147483648"
        // parses and "2147483648" fails. Hexadecimal skips this check, so "$FFFFFFFF" keeps its
        // bit pattern and becomes -1.
        const auto limit = static_cast<Unsigned>(std::numeric_limits<Int>::max()) + (negative ? 1u : 0u);
        if (magnitude > limit) return false;
    }
    // Negation is done in unsigned arithmetic: magnitude 2147483648 negates to itself and converts
    // to INT32_MIN.
    value = static_cast<Int>(negative ? static_cast<Unsigned>(0u - magnitude) : magnitude);
    return true;
}

}  // namespace

bool TryStrToInt(std::string_view s, int32_t& value) {
    return ParseInteger(s, value);
}

bool TryStrToInt64(std::string_view s, int64_t& value) {
    return ParseInteger(s, value);
}

int32_t StrToIntDef(std::string_view s, int32_t defaultValue) {
    int32_t value = 0;
    return TryStrToInt(s, value) ? value : defaultValue;
}

bool TryStrToFloat(std::string_view s, double& value) {
    s = SkipLeadingSpaces(s);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    const bool negative = TakeSign(s);
    // from_chars would also take "inf", "nan" and a second sign; only digits or '.' may start.
    if (s.empty() || !(IsDigit(s.front()) || s.front() == '.')) return false;
    double parsed = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), parsed);
    // Trailing blanks were trimmed above, so "1.5 " parses while "1.5x" fails. Out-of-range values
    // fail through `error`.
    if (error != std::errc() || end != s.data() + s.size()) return false;
    value = negative ? -parsed : parsed;
    return true;
}

std::string IntToStr(int64_t value) {
    return std::to_string(value);
}

std::string FloatToStr(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    // Zero is handled first because its stripped digit string would be empty; -0.0 also gives "0".
    if (value == 0) return "0";
    constexpr int kSignificantDigits = 15;
    char scientific[32];
    // Fourteen decimals after the one leading digit give 15 significant digits, rounded by
    // snprintf: 0.1 becomes "1.00000000000000e-01".
    std::snprintf(scientific, sizeof scientific, "%.*e", kSignificantDigits - 1, value);
    // "-d.dddddddddddddde+XX": take the digits and the exponent of the rounded value.
    const std::string_view text(scientific);
    const size_t e = text.find('e');
    const bool negative = text.front() == '-';
    std::string digits;
    for (char c : text.substr(0, e))
        if (IsDigit(c)) digits += c;
    // Trailing zeros of the mantissa are dropped: "100000000000000" becomes "1".
    digits.erase(digits.find_last_not_of('0') + 1);
    int exponent = 0;
    std::string_view exponentText = text.substr(e + 1);
    // from_chars for int does not accept '+', so it is removed first: "e+20" gives 20.
    if (exponentText.starts_with('+')) exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    std::string result = negative ? "-" : "";
    // 1e20 has digits "1" and exponent 20, giving "1E20". 1.5e-5 has digits "15" and exponent -5,
    // giving "1.5E-5".
    if (exponent < -4 || exponent >= kSignificantDigits) {
        result += digits.substr(0, 1);
        if (digits.size() > 1) result += "." + digits.substr(1);
        result += "E" + std::to_string(exponent);
    } else if (exponent < 0) {
        // 0.001 has digits "1" and exponent -3, giving "0." + "00" + "1".
        result += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        // 100 has digits "1" and exponent 2, padded to "100". 12.5 has digits "125" and exponent
        // 1, giving "12" + ".5".
        const auto integerDigits = static_cast<size_t>(exponent + 1);
        if (digits.size() < integerDigits) digits.append(integerDigits - digits.size(), '0');
        result += digits.substr(0, integerDigits);
        if (digits.size() > integerDigits) result += "." + digits.substr(integerDigits);
    }
    return result;
}

std::string IntToHex(uint64_t value, int digits) {
    char buffer[24];
    // to_chars writes lowercase digits, which the loop below raises to upper case; 24 bytes hold
    // the 16 digits of any uint64_t.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, 16).ptr;
    std::string hex(buffer, end);
    for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Padding only, never truncation: 255 with 4 digits gives "00FF", and a `digits` of zero or
    // less pads nothing.
    if (digits > 0 && hex.size() < static_cast<size_t>(digits))
        hex.insert(0, static_cast<size_t>(digits) - hex.size(), '0');
    return hex;
}

}  // namespace platform
