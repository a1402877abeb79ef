/*
 * Turns helm's argument vector into a CommandLine plus an error text. String-valued options come
 * from one table of member pointers, so a new one needs only a table row and a field. Parsing
 * stops at the first bad argument and returns the fields filled so far together with the reason.
 * After the loop, the rules on option combinations are checked in a fixed order, and the first one
 * broken wins.
 */
#include "host/helm/CommandLine.h"

#include <charconv>
#include <map>

namespace helm {
namespace {

using Setter = std::string CommandLine::*;

// This function-local static is built once, on first use. std::less<> lets find take the argument
// without building a new key. Repeating an option overwrites its earlier value.
const std::map<std::string, Setter, std::less<>>& ValueOptions() {
    static const std::map<std::string, Setter, std::less<>> options{
        {"--user", &CommandLine::user},
        {"--company", &CommandLine::company},
        {"--db", &CommandLine::database},
        {"--script", &CommandLine::script},
        {"--screenshots", &CommandLine::screenshots},
        {"--password-file", &CommandLine::passwordFile},
    };
    return options;
}

// Accepts only a whole decimal int32. For example "12" gives 12, while "12x", "" or a number
// outside the int32 range give nullopt, because from_chars stops early or reports an error.
std::optional<int32_t> ParseVersion(const std::string& text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string Usage() {
    return "usage: helm [--user USER --company COMPANY [--db DATABASE]] [--password-file FILE] [--gui] "
           "[PROGRAM]\n"
           "       helm --script FILE [--gui] [--screenshots DIR] [--user USER --company COMPANY [--db "
           "DATABASE]] [--password-file FILE]\n";
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    ParsedCommandLine parsed;
    CommandLine& line = parsed.line;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--gui") {
            line.gui = true;
        } else if (const auto option = ValueOptions().find(argument); option != ValueOptions().end()) {
            // The index moves past the option before its value is read, so an option given as the
            // last argument fails here.
            if (++i == arguments.size()) return {line, argument + " needs a value"};
            line.*(option->second) = arguments[i];
        } else if (argument == "--dependency-version") {
            if (++i == arguments.size()) return {line, argument + " needs a value"};
            line.dependencyVersion = ParseVersion(arguments[i]);
            if (!line.dependencyVersion)
                return {line, argument + " needs a number, not \"" + arguments[i] + "\""};
        } else if (argument.starts_with("-")) {
            return {line, "unknown option " + argument};
        } else if (line.program.empty()) {
            line.program = argument;
        } else {
            return {line, "one program at a time, not also " + argument};
        }
    }
    // User and company must both be set or both be empty, and a database needs them. For example
    // "--user a" alone, or "--db d" alone, fails here.
    if (line.user.empty() != line.company.empty() || (line.user.empty() && !line.database.empty()))
        return {line, "--user and --company go together, --db only with them"};
    if (!line.script.empty() && !line.program.empty())
        return {line, "a script opens its programs itself; drop " + line.program};
    if (!line.screenshots.empty() && line.script.empty()) return {line, "--screenshots belongs to --script"};
    if (line.user.empty() && !line.program.empty()) return {line, "a program needs --user and --company"};
    return parsed;
}

}  // namespace helm
