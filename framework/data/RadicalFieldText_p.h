#pragma once
// Pieces shared by the field text handlers: reading typed parts strictly, splitting at a separator,
// reading field values that may hold anything, and storing texts.

#include "platform/core/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TField;
}

namespace framework::field_text {

// Coded messages of refused entries.
inline constexpr std::string_view kInvalidDate = "000005";   ///< date, day, month-day
inline constexpr std::string_view kInvalidTime = "100187";   ///< time, duration
inline constexpr std::string_view kInvalidMonth = "100002";  ///< month, month of a year-month
inline constexpr std::string_view kInvalidYear = "200820";   ///< year of a year-month
inline constexpr std::string_view kAboveLimit = "100280";    ///< number above its digits
inline constexpr std::string_view kBelowLimit = "100288";    ///< number below its digits
inline constexpr std::string_view kComposedText = "000032";  ///< a text composed by the caller

/// A trimmed decimal integer with an optional sign (no hexadecimal, no blanks inside, at most nine
/// digits); nullopt otherwise, an empty text included.
std::optional<int32_t> ReadInteger(std::string_view text);
/// A typed part of a date or time: blank counts as 0 (an unfilled mask position), anything else
/// must be a number.
std::optional<int32_t> ReadPart(std::string_view text);
/// Exactly `width` decimal digits.
std::optional<int32_t> ReadDigits(std::string_view text, size_t width);

/// The parts of `text` between occurrences of `separator` (double-byte aware); the whole text when
/// the separator is empty or absent.
std::vector<std::string> SplitParts(std::string_view text, std::string_view separator);
/// Part `index` (0-based), or empty when the text has fewer parts.
std::string PartAt(const std::vector<std::string>& parts, size_t index);
/// True when `text` holds nothing but blanks and characters of `separator`: an empty edit mask.
bool IsBlankPattern(std::string_view text, std::string_view separator);

bool IsDateKind(const platform::TField& field);
bool IsNumericKind(const platform::TField& field);
/// The field's value as a whole number, whatever it holds; nullopt when null or not a number.
std::optional<int64_t> IntegerValue(const platform::TField& field);
/// The field's value as a number, whatever it holds; nullopt when null or not a number.
std::optional<double> FloatValue(const platform::TField& field);
/// The text of the field's value; empty when null.
std::string ValueText(const platform::TField& field);
/// YYYYMMDD of a date; empty for the date 0.
std::string CompactOf(platform::TDateTime date);

/// True while the field's dataset edits or inserts a row.
bool IsEditing(const platform::TField& field);
/// Stores `text` as the field's value, never splitting a double-byte character at the field's size.
void StoreText(platform::TField& field, const std::string& text);

}  // namespace framework::field_text
