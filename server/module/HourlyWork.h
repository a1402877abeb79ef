#pragma once
// Upkeep that reads a whole table (forgetting old save tokens, old history): run with the first
// save of a company in this server process and then at most once an hour, not with every save.

#include <string_view>

namespace server {

/// Whether the upkeep named `work` is due for `companyId` now; answering true counts as running it.
bool HourlyWorkDue(std::string_view work, std::string_view companyId);

}  // namespace server
