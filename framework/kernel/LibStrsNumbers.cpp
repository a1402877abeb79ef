// Durations and amounts of the runtime library.
#include "framework/kernel/LibStrs.h"

#include <cinttypes>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "platform/core/AnsiString.h"

namespace framework {

namespace {

/// Seconds of a duration text "h:nn:ss", or nullopt when it is not one. A leading blank is invalid,
/// trailing blanks are allowed; minutes and seconds above 59 are taken as they are.
std::optional<int64_t> DurationSeconds(std::string_view text) {
    const std::string trimmed = platform::Trim(text);
    if (trimmed.size() < 8 || CountFields(text, ':') != 3) return std::nullopt;
    for (size_t i = 0; i < trimmed.size(); ++i)
        if (!(text[i] == ':' || (text[i] >= '0' && text[i] <= '9'))) return std::nullopt;
    int64_t seconds = 0;
    for (int field = 1; field <= 3; ++field) {
        int32_t v = 0;
        if (!platform::TryStrToInt(platform::Trim(GetToken(text, ":", field)), v)) return std::nullopt;
        seconds = seconds * 60 + v;
    }
    return seconds;
}

/// The general 15-significant-digit form, read back: drops the noise below the 15th digit.
double Normalise(double value) {
    return std::strtod(platform::Format("%.15g", value).c_str(), nullptr);
}

/// Rounds the decimal digits of `value` half away from zero at `decimals` places. printf rounds the
/// binary value half to even, which turns 0.125 into 0.12; amounts are decimal.
double RoundDecimalDigits(double value, int decimals) {
    // d.dddddddddddddddde±x: the 17 significant digits that identify a double.
    const std::string text = platform::Format("%.16e", std::fabs(value));
    std::string digits = text.substr(0, 1) + text.substr(2, 16);
    const int exponent = std::atoi(text.c_str() + text.find('e') + 1);
    const int keep = exponent + 1 + decimals;  // significant digits before the rounding position
    if (keep >= static_cast<int>(digits.size())) return value;
    if (keep < 0) return 0.0 * value;
    const bool up = digits[static_cast<size_t>(keep)] >= '5';
    digits.resize(static_cast<size_t>(keep));
    int carryExponent = exponent;
    if (up) {
        int i = keep - 1;
        for (; i >= 0 && digits[static_cast<size_t>(i)] == '9'; --i) digits[static_cast<size_t>(i)] = '0';
        if (i >= 0)
            ++digits[static_cast<size_t>(i)];
        else
            digits.insert(digits.begin(), '1'), ++carryExponent;
    }
    if (digits.empty()) return 0.0 * value;
    // digits hold the integer d1d2...dn standing for d1.d2...dn x 10^carryExponent.
    const std::string rounded =
        digits + "e" + std::to_string(carryExponent - static_cast<int>(digits.size()) + 1);
    const double magnitude = std::strtod(rounded.c_str(), nullptr);
    return value < 0 ? -magnitude : magnitude;
}

}  // namespace

std::string SecondsToDuration(int64_t seconds) {
    if (seconds == 0) return "0000:00:00";
    // The magnitude of INT64_MIN does not fit in int64_t; unsigned arithmetic keeps it exact.
    const uint64_t magnitude =
        seconds < 0 ? 0 - static_cast<uint64_t>(seconds) : static_cast<uint64_t>(seconds);
    return platform::Format("%s%.4" PRIu64 ":%.2" PRIu64 ":%.2" PRIu64, seconds < 0 ? "-" : "",
                            magnitude / 3600, magnitude / 60 % 60, magnitude % 60);
}

Variant AddDurations(std::string_view first, std::string_view second, int sign) {
    const auto neutral = [] { return Variant::ArrayOf({Variant(0), Variant("000:00:00")}); };
    if (sign != 1 && sign != -1) return neutral();
    const auto a = DurationSeconds(first), b = DurationSeconds(second);
    if (!a || !b) return neutral();
    const int64_t total = *a + sign * *b;
    // Totals are 32-bit; a sum that does not fit would be garbage, so it counts as invalid input.
    if (total < std::numeric_limits<int32_t>::min() || total > std::numeric_limits<int32_t>::max())
        return neutral();
    return Variant::ArrayOf({Variant(static_cast<int32_t>(total)), Variant(SecondsToDuration(total))});
}

double RoundFloat(int decimals, double value) {
    if (!std::isfinite(value)) return value;
    double v = Normalise(value);
    v += v > 0 ? 1e-12 : -1e-12;
    return RoundDecimalDigits(v, decimals < 0 ? 0 : decimals);
}

int CompareFloat(double a, double b) {
    const double na = Normalise(a), nb = Normalise(b);
    if (std::fabs(na - nb) < 1e-10) return 0;
    return na < nb ? -1 : 1;
}

}  // namespace framework
