#pragma once
// Whole-file reads, line appends and atomic replacement. None of these throws.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Appends `line` + CR LF in one write to a file opened for appending, so lines of concurrent writers
/// never mix; creates the file when missing. False on any failure.
bool AppendLine(const std::string& path, std::string_view line);

/// The whole file, or nullopt when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

/// Replaces the file's content with `bytes` so that a crash leaves either the old or the new content:
/// writes a temporary file in the same folder, flushes it to disk and renames it over `path`. An
/// existing file keeps its permissions. False on failure, with errno telling why.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace platform
