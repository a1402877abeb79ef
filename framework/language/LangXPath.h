#pragma once
// XPath expressions built from component names and message keys. Only identifiers go into an
// expression: anything else could change what it selects, so it selects nothing.

#include <string>
#include <string_view>

namespace framework {

/// "//name", the first element of that tag anywhere; empty when `name` is not an identifier.
std::string ElementXPath(std::string_view name);

}  // namespace framework
