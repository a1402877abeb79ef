#pragma once
// Numbers to and from text with Delphi's rules.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

/// Optional leading blanks, optional sign, then decimal digits or hexadecimal digits after "$", "0x"
/// or "0X"; nothing may follow. Hexadecimal is a bit pattern ("$FFFFFFFF" is -1); a decimal value out
/// of range fails.
bool TryStrToInt(std::string_view s, int32_t& value);
bool TryStrToInt64(std::string_view s, int64_t& value);
int32_t StrToIntDef(std::string_view s, int32_t defaultValue);

/// Optional sign, digits with an optional '.' fraction, optional exponent; blanks around allowed.
/// No hexadecimal, no thousands separators, no "INF"/"NAN"; out of range fails.
bool TryStrToFloat(std::string_view s, double& value);

std::string IntToStr(int64_t value);
/// General format with 15 significant digits: "0.1", "100", "1E20", "1.5E-5"; scientific when the
/// decimal exponent is below -4 or at least 15.
std::string FloatToStr(double value);
/// Upper-case hexadecimal, zero-padded to at least `digits` digits.
std::string IntToHex(uint64_t value, int digits);

}  // namespace platform
