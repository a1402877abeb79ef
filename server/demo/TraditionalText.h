#pragma once
// Simplified Chinese design texts in Traditional Chinese, as a BIG5 installation shows them: the GB
// text goes through the project's GB-to-BIG5 conversion, then back to UTF-8.

#include <string>
#include <string_view>

namespace server {

/// The Traditional Chinese form of a UTF-8 Simplified Chinese text (UTF-8); characters BIG5 lacks
/// come out as the conversion gives them.
std::string TraditionalText(std::string_view simplifiedUtf8);

}  // namespace server
