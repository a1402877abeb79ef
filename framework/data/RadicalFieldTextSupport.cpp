/*
 * Shared helpers for the field text handlers. The strict readers turn typed texts into integers.
 * Other helpers split texts at separators, and read a field value of any variant kind as a number
 * or text. StoreText writes the result back. The handlers read their entries with these helpers
 * and store through StoreText, which is the only place string fields are cut at their size.
 */
#include "framework/data/RadicalFieldText_p.h"

#include "framework/data/FieldText.h"
#include "framework/kernel/LibStrs.h"
#include "platform/core/AnsiString.h"
#include "platform/core/SplitText.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

#include <cmath>

namespace framework::field_text {

using platform::TField;

std::optional<int32_t> ReadInteger(std::string_view text) {
    // With at most nine digits, value * 10 + digit cannot exceed 999,999,999, so the int32_t never
    // overflows.
    constexpr size_t kMaxDigits = 9;
    std::string_view s = platform::TrimmedView(text);
    // Only one sign is taken. For example, " -42 " gives -42, "--4" fails on its second '-', and a
    // lone "+" fails as empty.
    const bool negative = s.starts_with('-');
    if (negative || s.starts_with('+')) s.remove_prefix(1);
    if (s.empty() || s.size() > kMaxDigits) return std::nullopt;
    int32_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

std::optional<int32_t> ReadPart(std::string_view text) {
    // For example, an unfilled minutes mask turns "12:  " into the parts 12 and 0 instead of an
    // error.
    if (platform::TrimmedView(text).empty()) return 0;
    return ReadInteger(text);
}

std::optional<int32_t> ReadDigits(std::string_view text, size_t width) {
    // Unlike ReadInteger, blanks and signs are refused here because the width and the digits are
    // checked first. So " 5" and "+5" both fail at width 2.
    if (text.size() != width) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    return ReadInteger(text);
}

std::vector<std::string> SplitParts(std::string_view text, std::string_view separator) {
    return platform::SplitText(text, separator);
}

std::string PartAt(const std::vector<std::string>& parts, size_t index) {
    return index < parts.size() ? parts[index] : std::string();
}

bool IsBlankPattern(std::string_view text, std::string_view separator) {
    // An empty text also counts as blank.
    for (char c : text)
        if (c != ' ' && separator.find(c) == std::string_view::npos) return false;
    return true;
}

bool IsDateKind(const TField& field) {
    return field.DataType() == platform::ftDate || field.DataType() == platform::ftDateTime;
}

bool IsNumericKind(const TField& field) {
    return platform::IsNumericFieldType(field.DataType());
}

std::optional<int64_t> IntegerValue(const TField& field) {
    const platform::Variant value = field.Value();
    if (value.IsEmptyOrNull() || value.IsArray()) return std::nullopt;
    // Ordinals are taken as they are. Floats are rounded to the nearest whole number, so 2.5 gives
    // 3. The 9.2e18 bound keeps llround inside int64_t. Strings go through ReadInteger, so they
    // give at most nine digits.
    if (value.IsOrdinal()) return value.AsInt64();
    if (value.IsFloat()) {
        const double number = value.AsFloat();
        if (!std::isfinite(number) || std::fabs(number) > 9.2e18) return std::nullopt;
        return std::llround(number);
    }
    const auto parsed = ReadInteger(value.ToStr());
    return parsed ? std::optional<int64_t>(*parsed) : std::nullopt;
}

std::optional<double> FloatValue(const TField& field) {
    const platform::Variant value = field.Value();
    if (value.IsEmptyOrNull() || value.IsArray()) return std::nullopt;
    if (value.IsNumeric()) return value.AsFloat();
    double number = 0;
    if (!platform::TryStrToFloat(value.ToStr(), number)) return std::nullopt;
    return number;
}

std::string ValueText(const TField& field) {
    const platform::Variant value = field.Value();
    return value.IsArray() ? std::string() : value.ToStr();
}

std::string CompactOf(platform::TDateTime date) {
    // A zero date gives an empty text, the same as a null date field.
    if (date == 0) return {};
    int year = 0, month = 0, day = 0;
    platform::DecodeDate(date, year, month, day);
    return ZeroPadInt(4, year) + ZeroPadInt(2, month) + ZeroPadInt(2, day);
}

bool IsEditing(const TField& field) {
    const platform::TDataSet* dataSet = field.DataSet();
    return dataSet && (dataSet->State() == platform::dsEdit || dataSet->State() == platform::dsInsert);
}

void StoreText(TField& field, const std::string& text) {
    // Only string and fixed-char fields are cut at their Size. Other field types get the text
    // whole.
    const bool ansiText = field.DataType() == platform::ftString || field.DataType() == platform::ftFixedChar;
    field.SetAsString(ansiText ? WithoutSplitCharacter(text, field.Size()) : text);
}

}  // namespace framework::field_text
