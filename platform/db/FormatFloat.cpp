/*
 * Formats a double through a Delphi-style format string in four steps. The format is split into at
 * most three sections, and the section for the value's sign is scanned for its placeholder counts.
 * The magnitude is rounded to as many decimals as that section has fraction placeholders. The
 * digits are then poured into the placeholders while literal text is copied. A nonzero value that
 * rounds to zero is moved to the zero section.
 */
#include "platform/db/FormatFloat.h"

#include "platform/core/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform {
namespace {

/// The sections of a format, split at ';' outside quotes.
std::vector<std::string_view> SplitSections(std::string_view format) {
    std::vector<std::string_view> sections;
    char quote = 0;
    size_t start = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';' && sections.size() < 2) {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(start));
    return sections;
}

/// What the placeholders of one section ask for.
struct SectionLayout {
    int integerPlaceholders = 0;
    // For example, "#,#0.00" gives integerPlaceholders 2 and minIntegerDigits 1.
    int minIntegerDigits = 0;  ///< placeholders from the first '0' up to the decimal point
    int fractionPlaceholders = 0;
    int minFractionDigits = 0;  ///< fraction placeholders up to the last '0'
    bool thousands = false;
};

SectionLayout ScanSection(std::string_view section) {
    SectionLayout layout;
    char quote = 0;
    bool afterPoint = false;
    bool zeroSeen = false;
    for (const char c : section) {
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        switch (c) {
            case '"':
            case '\'':
                quote = c;
                break;
            case ',':
                layout.thousands = true;
                break;
            case '.':
                afterPoint = true;
                break;
            case '0':
            case '#':
                if (afterPoint) {
                    ++layout.fractionPlaceholders;
                    // This holds the position of the last '0', so "0.#0#" gives three fraction
                    // placeholders and minFractionDigits 2.
                    if (c == '0') layout.minFractionDigits = layout.fractionPlaceholders;
                } else {
                    ++layout.integerPlaceholders;
                    zeroSeen = zeroSeen || c == '0';
                    if (zeroSeen) ++layout.minIntegerDigits;
                }
                break;
            default:
                break;
        }
    }
    return layout;
}

/// |value| rounded to `decimals` places, as integer digits and exactly `decimals` fraction digits.
struct RoundedDigits {
    std::string integer;  ///< without leading zeros; empty for 0
    std::string fraction;
    bool IsZero() const { return integer.empty() && fraction.find_first_not_of('0') == std::string::npos; }
};

RoundedDigits RoundToDecimals(double magnitude, int decimals) {
    // Eighteen significant digits, then decimal rounding half up, as the runtime's float-to-decimal does.
    char buffer[40];
    // %.17e yields 18 significant digits. For example, 1234.5 gives digits "123450000000000000"
    // with exponent 3, so pointPos is 4.
    std::snprintf(buffer, sizeof buffer, "%.17e", magnitude);
    std::string digits;
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    int pointPos = std::atoi(p + 1) + 1;  // digits before the decimal point
    if (magnitude == 0) pointPos = 1;

    // cut is the index of the first dropped digit. For 0.0004 with two decimals, pointPos is -3
    // and cut is -1, so every digit goes. For 0.005 with two decimals, cut is 0 and the leading
    // '5' rounds up.
    const int cut = pointPos + decimals;
    if (cut < 0) {
        digits.clear();
    } else if (cut < static_cast<int>(digits.size())) {
        const bool roundUp = digits[cut] >= '5';
        digits.resize(cut);
        if (roundUp) {
            int i = cut - 1;
            while (i >= 0 && digits[i] == '9') digits[i--] = '0';
            if (i >= 0)
                ++digits[i];
            else {
                digits.insert(digits.begin(), '1');
                ++pointPos;
            }
        }
    }
    // Place the digits around the decimal point, padding with zeros on either side.
    if (pointPos < 0) {
        // This continues the 0.005 case: digits "1" at pointPos -1 become "01" at 0, so the
        // integer part is empty and the fraction is "01".
        digits.insert(0, static_cast<size_t>(-pointPos), '0');
        pointPos = 0;
    }
    if (static_cast<int>(digits.size()) < pointPos + decimals) digits.resize(pointPos + decimals, '0');
    RoundedDigits result;
    result.integer = digits.substr(0, pointPos);
    result.fraction = digits.substr(pointPos, decimals);
    const size_t firstSignificant = result.integer.find_first_not_of('0');
    // Leading zeros are stripped, so the integer part is empty below one; ApplySection puts zeros
    // back up to minIntegerDigits.
    result.integer.erase(0, firstSignificant == std::string::npos ? result.integer.size() : firstSignificant);
    return result;
}

std::string ApplySection(std::string_view section, const SectionLayout& layout, RoundedDigits digits) {
    std::string& integer = digits.integer;
    if (static_cast<int>(integer.size()) < layout.minIntegerDigits)
        integer.insert(0, layout.minIntegerDigits - integer.size(), '0');
    std::string& fraction = digits.fraction;
    // Trailing zeros are dropped down to minFractionDigits, so "0.##" turns fraction "50" into
    // "5".
    while (static_cast<int>(fraction.size()) > layout.minFractionDigits && fraction.back() == '0')
        fraction.pop_back();

    const int integerCount = static_cast<int>(integer.size());
    std::string out;
    auto emitIntegerDigit = [&](int index) {
        out += integer[index];
        const int fromPoint = integerCount - 1 - index;
        // A comma follows each digit whose distance from the point is a positive multiple of
        // three: "1234567" becomes "1,234,567".
        if (layout.thousands && fromPoint > 0 && fromPoint % 3 == 0) out += ',';
    };

    char quote = 0;
    bool afterPoint = false;
    int integerSeen = 0;
    int fractionSeen = 0;
    bool pointWritten = false;
    // Surplus digits are all written at the first integer placeholder. For 12345 with "#0", extra
    // is 3, so "1234" is written there and "5" at the second. A negative extra skips that many
    // leading placeholders.
    const int extra = integerCount - layout.integerPlaceholders;
    for (const char c : section) {
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                out += c;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ',') {
            // Only switches grouping on.
        } else if (c == '.') {
            afterPoint = true;
        } else if ((c == '0' || c == '#') && !afterPoint) {
            if (integerSeen == 0)
                for (int i = 0; i < extra; ++i) emitIntegerDigit(i);
            const int index = integerSeen + extra;
            if (index >= 0) emitIntegerDigit(index);
            ++integerSeen;
        } else if (c == '0' || c == '#') {
            if (fractionSeen < static_cast<int>(fraction.size())) {
                // The point is written only before the first fraction digit actually output, so 3
                // with "0.##" gives "3" and not "3.".
                if (!pointWritten) out += '.';
                pointWritten = true;
                out += fraction[fractionSeen];
            }
            ++fractionSeen;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string FormatFloat(std::string_view format, double value) {
    const std::vector<std::string_view> sections = SplitSections(format);
    if (sections[0].empty()) return FloatToStr(value);

    auto usable = [&](size_t index) { return index < sections.size() && !sections[index].empty(); };
    size_t chosen = 0;
    if (value < 0 && usable(1)) chosen = 1;
    // The zero test comes last and only an exact 0 reaches it; negative zero compares equal and so
    // takes the zero section too.
    if (value == 0 && usable(2)) chosen = 2;

    SectionLayout layout = ScanSection(sections[chosen]);
    RoundedDigits digits = RoundToDecimals(std::fabs(value), layout.fractionPlaceholders);
    // A chosen negative section supplies its own sign text, so '-' is added only when the positive
    // section formats a negative value.
    bool minus = value < 0 && chosen == 0;
    // For example, -0.004 with "0.00;(0.00)" first picks section 1 and rounds to zero. With no
    // zero section it switches to section 0 and prints "0.00", without parentheses.
    if (digits.IsZero() && value != 0) {
        // A value too small for the format reads as zero, without a sign.
        minus = false;
        const size_t zeroSection = usable(2) ? 2 : 0;
        if (zeroSection != chosen) {
            chosen = zeroSection;
            layout = ScanSection(sections[chosen]);
            // The digits are rounded again because the new section may ask for a different number
            // of decimals.
            digits = RoundToDecimals(0, layout.fractionPlaceholders);
        }
    }
    const std::string text = ApplySection(sections[chosen], layout, std::move(digits));
    return minus ? "-" + text : text;
}

}  // namespace platform
