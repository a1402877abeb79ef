#pragma once
// Columns of the program tables that take one of a list of codes, the ones the forms offer: the
// classification kinds of CMSMR.MR001 are 1 to 9 and A to F, and only 1 to 9 for a company whose
// system parameter SYS088 is "N". The server holds a client to the same list as the forms.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

/// A system parameter of the connected company by name; empty when it has none.
using SystemParameterReader = std::function<std::string(std::string_view name)>;

/// A reader that asks `read` once per name and answers again as it did: one save checks all its rows
/// against the same lists.
SystemParameterReader ReadingOncePerName(SystemParameterReader read);

/// The codes `column` of `table` takes in the company `parameter` reads for; nullopt when the column
/// takes any value.
std::optional<std::vector<std::string>> ListedValues(std::string_view table, std::string_view column,
                                                     const SystemParameterReader& parameter);

}  // namespace server
