#pragma once
// helm's command line:
//
//   helm [--user U --company C [--db D]] [--password-file FILE] [--gui] [PROGRAM]
//   helm --script FILE [--gui] [--screenshots DIR] [--user U --company C [--db D]] [--password-file FILE]
//
// Without --user and --company a login window asks (with a display); without --db the server names
// the company's database. --password-file names a file whose first line is the password appserverd
// asks for (a server address other than 127.0.0.1); QVR_PASSWORD serves the same.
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
    std::string passwordFile;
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
