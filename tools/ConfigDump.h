#pragma once
// Prints every field of the client or server configuration as Name=value lines; arrays one element
// a line (Name[i] or Name[i,j]); passwords only as whether one is set.

#include <ostream>

namespace tools {

enum class ConfigSide { Client, Server };

/// "config client|server": the fields on `out`; when the configuration reports an ErrorCode, what it
/// means on `err` and kFailed.
int DumpConfig(ConfigSide side, std::ostream& out, std::ostream& err);

}  // namespace tools
