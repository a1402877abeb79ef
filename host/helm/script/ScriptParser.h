#pragma once
// Reads a shell script: one command a line, blank lines and '#' comments skipped. The whole script is
// read before anything runs, so a syntax error stops it before it touches a job.

#include "host/helm/script/ScriptCommand.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace helm::script {

/// The command of one line; nullopt for a blank or comment line. ScriptError for anything else that is
/// not a command.
std::optional<Command> ParseLine(std::string_view line, int lineNumber);
/// Every command of the script in order; ScriptError at the first line that is not one.
std::vector<Command> ParseScript(std::string_view script);
/// What is wrong with a line that is not UTF-8 ("is not UTF-8 (byte 0xB2 at column 9); ..."); empty
/// for a line that is. Scripts and the files they name are UTF-8.
std::string NotUtf8(std::string_view line);

}  // namespace helm::script
