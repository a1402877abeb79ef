#pragma once
// Edit masks and number formats of the fields the field text handlers serve. A mask keeps its
// literal characters in the text (";1") and shows a blank for an empty position (";" + blank), so
// the handlers always receive the separators they split at.

#include <string>
#include <string_view>

namespace framework {

/// A date in date style `style` (1 to 5): four year digits, two in style 4, three in style 5.
std::string DateFieldEditMask(int style, std::string_view separator);
std::string YMFieldEditMask(int style, std::string_view separator);
std::string MDFieldEditMask(std::string_view separator);
std::string YearFieldEditMask(int style);
std::string TimeFieldEditMask();
std::string DayFieldEditMask();
std::string MonthFieldEditMask();
std::string SecondFieldEditMask();
std::string PercentFieldEditMask();

/// Thousands grouping with `decimals` fixed decimals (at most 11); 0: up to seven optional
/// decimals; a negative count: empty.
std::string NumberFieldDisplayFormat(int decimals);
std::string NumberFieldEditFormat();

}  // namespace framework
