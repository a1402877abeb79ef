#pragma once
// helm's command line:
//
//   helm --user U --company C --db D [--gui] [PROGRAM]
//   helm --script FILE [--gui] [--screenshots DIR] [--user U --company C --db D]
//
// --dependency-version N is a test switch: the Manager then offers version N to its modules.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace helm {

struct CommandLine {
    std::string user, company, database;
    std::string program;
    std::string script;
    std::string screenshots;
    bool gui = false;
    std::optional<int32_t> dependencyVersion;

    bool HasLogin() const { return !user.empty(); }
};

struct ParsedCommandLine {
    CommandLine line;
    /// Why the arguments are no command line; empty when they are one.
    std::string error;
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

/// The usage text.
std::string Usage();

}  // namespace helm
