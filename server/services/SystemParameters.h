#pragma once
// A company's system parameters (SYS001 date style, SYS002 date separator, ...).

#include "platform/core/Variant.h"

#include <string>
#include <string_view>

namespace server {

class Database;

/// GetSysInfo's answer: a two-dimensional array [0..1, 0..n-1] with the names in row 0 and the
/// values in row 1, in name order; Empty when the company has none.
platform::Variant GetSysInfo(Database& system, std::string_view companyId);

/// The value of one system parameter of the company (the name without regard to case, as the client
/// looks it up); empty when it has none.
std::string SystemParameter(Database& system, std::string_view companyId, std::string_view name);

}  // namespace server
