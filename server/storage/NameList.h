#pragma once
// Comma-separated lists of names, as clients pass field and key lists ("MR001,MR002").

#include <string_view>
#include <vector>

namespace server {

/// The names between the commas, each trimmed; one empty name for an empty list.
std::vector<std::string_view> SplitNameList(std::string_view list);

}  // namespace server
