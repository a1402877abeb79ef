#pragma once
// A company's system parameters (SYS001 date style, SYS002 date separator, ...).

#include "platform/core/Variant.h"

#include <string_view>

namespace server {

class Database;

/// GetSysInfo's answer: a two-dimensional array [0..1, 0..n-1] with the names in row 0 and the
/// values in row 1, in name order; Empty when the company has none.
platform::Variant GetSysInfo(Database& system, std::string_view companyId);

}  // namespace server
