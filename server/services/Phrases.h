#pragma once
// Common phrases: the texts a user picks instead of typing them again.

#include "platform/core/Variant.h"

#include <string_view>

namespace server {

class Database;

/// GetPhrases(company, user): an array of the user's own phrases followed by the company's shared
/// ones, each group in its order; an empty array when there are none.
platform::Variant GetPhrases(Database& system, std::string_view companyId, std::string_view userId);

}  // namespace server
