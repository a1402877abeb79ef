#pragma once
// qvtool, the administrator's command line: verbs over the runtime installation.

#include <ostream>
#include <string>
#include <vector>

namespace tools {

/// Exit statuses of the command line.
enum ExitStatus { kOk = 0, kFailed = 1, kBadArguments = 2 };

/// Runs one command (`args` without the program name); output and errors are UTF-8 text.
int RunQvTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tools
