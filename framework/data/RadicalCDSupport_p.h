#pragma once
// Small pieces the data modules share: texts to and from the application server, which carries
// Unicode and reads the client's texts as code page 936, and the FLAG value of a row.

#include "platform/core/Variant.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TField;
}

namespace framework::radical_detail {

/// The code page of the texts exchanged with the application server.
inline constexpr unsigned kServerCodePage = 936;

/// A 0-based array of the texts as wide strings.
platform::Variant ServerTextArray(const std::vector<std::string>& texts);
/// A text (or a value holding one) for the server.
platform::Variant ServerText(std::string_view text);
/// The ANSI text of a server answer; empty for Empty and Null.
std::string AnsiTextOf(const platform::Variant& answer);
/// Delphi's BoolToStr(value, True): "True" or "False".
inline const char* BoolText(bool value) {
    return value ? "True" : "False";
}
/// FLAG as an integer; null or empty counts 0, and so does a value no save counter holds (not a
/// finite number within -999..999): the count starts again, and the server refuses to apply the row
/// with its reason instead of this client overflowing on it.
int64_t FlagValue(const platform::TField& flag);
/// The comma-separated names of a list, trimmed, empty ones dropped.
std::vector<std::string> SplitNames(std::string_view list, std::string_view separator = ",");

}  // namespace framework::radical_detail
