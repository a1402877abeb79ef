#pragma once
// Cutting ANSI text at a separator, double-byte aware.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The parts of `s` between the occurrences of `separator` that start on character boundaries, in
/// order (n occurrences give n + 1 parts); `s` as the only part when `separator` is empty.
std::vector<std::string> SplitText(std::string_view s, std::string_view separator);

}  // namespace platform
