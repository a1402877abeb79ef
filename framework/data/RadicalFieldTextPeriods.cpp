// Parts of dates kept in string fields: day (DD), month (MM), month-day (MMDD), year-month (YYYYMM)
// and year (YYYY), shown and entered in the company's date style.
#include "framework/data/RadicalFieldText.h"

#include "framework/data/RadicalFieldText_p.h"
#include "framework/kernel/LibStrs.h"
#include "platform/core/AnsiString.h"
#include "platform/db/Field.h"

#include <optional>
#include <utility>

namespace framework {

using namespace field_text;
using platform::TField;

namespace {

constexpr int kMinguoOffset = 1911;
constexpr int kFirstYear = 1753;
constexpr int kLastYear = 9999;

bool IsMinguo(int style) {
    return style == 4 || style == 5;
}

/// Characters [pos, pos + len) of `text`, as far as it has them.
std::string Slice(std::string_view text, size_t pos, size_t len) {
    return pos < text.size() ? std::string(text.substr(pos, len)) : std::string();
}

/// True for an empty value and for a number within [low, high].
bool IsEmptyOrInRange(std::string_view value, int low, int high) {
    if (platform::TrimmedView(value).empty()) return true;
    const auto number = ReadInteger(value);
    return number && *number >= low && *number <= high;
}

/// A typed day or month as stored: empty for a blank entry, two digits for a number up to `high`;
/// nullopt when the entry is no such number.
std::optional<std::string> TwoDigitEntry(std::string_view text, int high) {
    if (platform::TrimmedView(text).empty()) return std::string();
    const auto number = ReadInteger(text);
    if (!number || *number < 1 || *number > high) return std::nullopt;
    return ZeroPadInt(2, *number);
}

/// The two parts of a month-day or year-month entry. Without a separator the parts are cut where
/// the mask puts them: the first two characters, or (`monthLast`) the last two.
std::pair<std::string, std::string> TwoParts(std::string_view text, std::string_view separator,
                                             bool monthLast) {
    if (separator.empty()) {
        const std::string trimmed = platform::Trim(text);
        const size_t cut = monthLast && trimmed.size() >= 2 ? trimmed.size() - 2 : 2;
        return {Slice(trimmed, 0, cut), Slice(trimmed, cut, std::string::npos)};
    }
    const auto parts = SplitParts(text, separator);
    return {PartAt(parts, 0), PartAt(parts, 1)};
}

/// The error code for a stored year-month, empty when it is valid (or empty).
std::string_view YearMonthError(std::string_view value) {
    if (platform::TrimmedView(value).empty()) return {};
    const auto year = ReadDigits(Slice(value, 0, 4), 4);
    if (value.size() < 6 || !year || *year < kFirstYear || *year > kLastYear) return kInvalidYear;
    const auto month = ReadDigits(value.substr(4), 2);
    if (!month || *month < 1 || *month > 12) return kInvalidMonth;
    return {};
}

/// A year as a style writes it alone: Minguo years from 1911, at least three digits in style 5.
std::string StyledYear(int style, int year) {
    switch (style) {
        case 1:
        case 2:
        case 3:
            return ZeroPadInt(4, year);
        case 4:
            return platform::IntToStr(year - kMinguoOffset);
        case 5:
            return ZeroPadInt(3, year - kMinguoOffset);
        default:
            return {};
    }
}

/// A year-month as typed: the year (Minguo years counted from 1911 on) and the month padded to two
/// characters, neither checked; nullopt when a part is missing, the year is no number or the style
/// has no year-month layout.
struct YearMonthEntry {
    int32_t year = 0;
    std::string month;
};

std::optional<YearMonthEntry> YearAndMonth(std::string_view text, int style, std::string_view separator) {
    const bool monthFirst = style == 2 || style == 3;
    const auto [first, second] = TwoParts(text, separator, !monthFirst);
    const std::string firstPart = platform::Trim(first), secondPart = platform::Trim(second);
    if (firstPart <= "0" || secondPart <= "0" || style < 1 || style > 5) return std::nullopt;
    auto year = ReadInteger(monthFirst ? secondPart : firstPart);
    if (!year) return std::nullopt;
    if (IsMinguo(style)) *year += kMinguoOffset;
    return YearMonthEntry{*year, PadLeft(monthFirst ? firstPart : secondPart, 2, '0')};
}

}  // namespace

// ---- day and month

void TFieldTextHandlers::DayFieldSetText(TField* sender, const std::string& text) {
    const auto stored = TwoDigitEntry(text, 31);
    if (!stored) Reject(kInvalidDate);
    StoreText(*sender, *stored);
}

void TFieldTextHandlers::MonthFieldSetText(TField* sender, const std::string& text) {
    const auto stored = TwoDigitEntry(text, 12);
    if (!stored) Reject(kInvalidMonth);
    StoreText(*sender, *stored);
}

void TFieldTextHandlers::DayFieldValidate(TField* sender) {
    if (IsEditing(*sender) && !IsEmptyOrInRange(ValueText(*sender), 1, 31)) Reject(kInvalidDate);
}

void TFieldTextHandlers::MonthFieldValidate(TField* sender) {
    if (!IsEmptyOrInRange(ValueText(*sender), 1, 12)) Reject(kInvalidMonth);
}

// ---- month-day

bool TFieldTextHandlers::IsValidMonthDay(std::string_view monthDay) const {
    if (platform::TrimmedView(monthDay).empty()) return true;
    int year = 0, month = 0, day = 0;
    platform::DecodeDate(host_.CurrentDate(), year, month, day);
    return IsValidCompactDate(ZeroPadInt(4, year) + std::string(monthDay));
}

void TFieldTextHandlers::MDFieldGetText(TField* sender, std::string& text, bool) {
    const std::string value = ValueText(*sender);
    if (platform::TrimmedView(value).empty()) {
        text.clear();
        return;
    }
    const std::string separator = host_.DateSeparator();
    const std::string month = Slice(value, 0, 2), day = Slice(value, 2, 2);
    text = host_.DateStyle() == 3 ? day + separator + month : month + separator + day;
}

void TFieldTextHandlers::MDFieldSetText(TField* sender, const std::string& text) {
    const std::string separator = host_.DateSeparator();
    if (IsBlankPattern(text, separator)) {
        StoreText(*sender, {});
        return;
    }
    const auto [firstText, secondText] = TwoParts(text, separator, false);
    const auto first = ReadPart(firstText), second = ReadPart(secondText);
    if (!first || !second) Reject(kInvalidDate);
    const bool dayFirst = host_.DateStyle() == 3;
    const std::string monthDay =
        ZeroPadInt(2, dayFirst ? *second : *first) + ZeroPadInt(2, dayFirst ? *first : *second);
    if (!IsValidMonthDay(monthDay)) Reject(kInvalidDate);
    StoreText(*sender, monthDay);
}

void TFieldTextHandlers::MDFieldValidate(TField* sender) {
    if (!IsValidMonthDay(ValueText(*sender))) Reject(kInvalidDate);
}

// ---- year-month

void TFieldTextHandlers::YMFieldGetText(TField* sender, std::string& text, bool) {
    text.clear();
    const std::string value = ValueText(*sender);
    const int style = host_.DateStyle();
    const std::string year = Slice(value, 0, 4), month = Slice(value, 4, 2);
    if (platform::TrimmedView(value).empty() || year <= "0" || month <= "0" || style <= 0) return;
    const auto number = ReadInteger(year);
    if (!number) return;
    const std::string separator = host_.DateSeparator();
    if (style == 2 || style == 3)
        text = month + separator + StyledYear(style, *number);
    else if (style <= 5)
        text = StyledYear(style, *number) + separator + month;
}

void TFieldTextHandlers::YMFieldSetText(TField* sender, const std::string& text) {
    const auto entry = YearAndMonth(text, host_.DateStyle(), host_.DateSeparator());
    // A missing part, or a style without a year-month layout, leaves the field empty.
    if (!entry) {
        StoreText(*sender, {});
        return;
    }
    if (entry->year < kFirstYear || entry->year > kLastYear) Reject(kInvalidYear);
    const std::string yearMonth = ZeroPadInt(4, entry->year) + entry->month;
    if (const std::string_view error = YearMonthError(yearMonth); !error.empty()) Reject(error);
    StoreText(*sender, yearMonth);
}

std::string StyledTextToYearMonth(std::string_view text, int style, std::string_view separator) {
    const auto entry = YearAndMonth(text, style, separator);
    return entry ? ZeroPadInt(4, entry->year) + entry->month : std::string();
}

void TFieldTextHandlers::YMFieldValidate(TField* sender) {
    if (const std::string_view error = YearMonthError(ValueText(*sender)); !error.empty()) Reject(error);
}

// ---- year

void TFieldTextHandlers::YearFieldGetText(TField* sender, std::string& text, bool) {
    const auto year = ReadInteger(Slice(ValueText(*sender), 0, 4));
    text = year && *year != 0 ? StyledYear(host_.DateStyle(), *year) : std::string();
}

void TFieldTextHandlers::YearFieldSetText(TField* sender, const std::string& text) {
    const int style = host_.DateStyle();
    if (style < 1 || style > 5) {
        StoreText(*sender, {});
        return;
    }
    const int offset = IsMinguo(style) ? kMinguoOffset : 0;
    int year = ReadInteger(text).value_or(0) + offset;
    // A year the four stored digits cannot hold counts as no year.
    if (year < 0 || year > kLastYear) year = offset;
    StoreText(*sender, ZeroPadInt(4, year));
}

}  // namespace framework
