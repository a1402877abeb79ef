/*
 * Builds the edit masks and number formats of the field text handlers. The date-based masks
 * combine a year part chosen by the date style, a month-first order for styles 2 and 3 and the
 * caller's separator. Each mask ends in the ";1; " tail, while the number formats stand alone.
 */
#include "framework/data/RadicalEditMasks.h"

#include <algorithm>

namespace framework {

namespace {

constexpr std::string_view kMaskTail = ";1; ";

/// The year positions of a style: Minguo years in styles 4 and 5 are shorter.
std::string YearPart(int style) {
    switch (style) {
        case 1:
        case 2:
        case 3:
            return "9999";
        case 4:
            return "99";
        case 5:
            return "999";
        default:
            return {};
    }
}

bool MonthFirst(int style) {
    return style == 2 || style == 3;
}

}  // namespace

// For example, style 2 with "/" gives "99/99/9999;1; " and style 4 gives "99/99/99;1; "; a style
// outside 1..5 has an empty year part, so the mask starts with the separator.
std::string DateFieldEditMask(int style, std::string_view separator) {
    const std::string sep(separator);
    const std::string year = YearPart(style);
    const std::string mask =
        MonthFirst(style) ? "99" + sep + "99" + sep + year : year + sep + "99" + sep + "99";
    return mask + std::string(kMaskTail);
}

std::string YMFieldEditMask(int style, std::string_view separator) {
    const std::string sep(separator);
    const std::string year = YearPart(style);
    return (MonthFirst(style) ? "99" + sep + year : year + sep + "99") + std::string(kMaskTail);
}

std::string MDFieldEditMask(std::string_view separator) {
    return "99" + std::string(separator) + "99" + std::string(kMaskTail);
}

std::string YearFieldEditMask(int style) {
    return YearPart(style) + std::string(kMaskTail);
}
std::string TimeFieldEditMask() {
    return "99:99;1; ";
}
std::string DayFieldEditMask() {
    return "99;1; ";
}
std::string MonthFieldEditMask() {
    return "99;1; ";
}
std::string SecondFieldEditMask() {
    return "9999:99:99;1; ";
}
std::string PercentFieldEditMask() {
    return "###.##%;1; ";
}

// For example, 2 decimals give "#,##0.00", while 15 are capped at eleven zeros.
std::string NumberFieldDisplayFormat(int decimals) {
    constexpr int kMaxDecimals = 11;
    if (decimals < 0) return {};
    if (decimals == 0) return "#,##0.#######";
    return "#,##0." + std::string(static_cast<size_t>(std::min(decimals, kMaxDecimals)), '0');
}

std::string NumberFieldEditFormat() {
    return "##0.#######";
}

}  // namespace framework
