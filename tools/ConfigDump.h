#pragma once
// Prints every field of the client or server configuration as Name=value lines; arrays one element
// a line (Name[i] or Name[i,j]); passwords only as whether one is set.

#include <ostream>

namespace tools {

void DumpClientConfig(std::ostream& out);
void DumpServerConfig(std::ostream& out);

}  // namespace tools
