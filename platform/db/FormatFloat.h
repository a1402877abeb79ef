#pragma once
// Numbers as text through a format string with Delphi's FormatFloat rules, as fields use their
// DisplayFormat and EditFormat.
//
// Placeholders: '0' a digit that is always shown, '#' a digit shown when significant, '.' the decimal
// point (written only when a fraction digit follows), ',' anywhere in a section groups the integer
// digits by three. Text in single or double quotes and any other character is copied. Up to three
// sections separated by ';' format positive, negative and zero values; an absent or empty negative
// section means the positive one with a leading '-', an absent or empty zero section the positive one.
// A value that rounds to zero takes the zero section. An empty format (or an empty first section)
// gives FloatToStr. Scientific notation is not supported: 'E' is copied like any other character.

#include <string>
#include <string_view>

namespace platform {

/// Rounds half away from zero on the decimal digits of the value, as Delphi does.
std::string FormatFloat(std::string_view format, double value);

}  // namespace platform
