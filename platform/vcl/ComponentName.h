#pragma once
// What a component may be named.

#include <string_view>

namespace platform {

/// Whether `name` can name a component: a letter or '_', then letters, digits and '_'.
bool IsValidIdent(std::string_view name);

}  // namespace platform
