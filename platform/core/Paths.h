#pragma once
// File names with Delphi's rules. The native separator is '/'; names that come from configuration may
// use '\' as well, so both count as delimiters (a '\' that is the second byte of a double-byte
// character does not).

#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr char PathDelim = '/';

/// `path` ending in a delimiter: unchanged when it already ends in '/' or '\', else with '/' appended.
std::string IncludeTrailingPathDelimiter(std::string_view path);
/// `path` without its one trailing delimiter.
std::string ExcludeTrailingPathDelimiter(std::string_view path);
/// The folder part, up to and including the last delimiter; empty without one.
std::string ExtractFilePath(std::string_view fileName);
/// The folder part without the last delimiter (a root delimiter is kept).
std::string ExtractFileDir(std::string_view fileName);
/// The part after the last delimiter.
std::string ExtractFileName(std::string_view fileName);
/// The extension with its '.', taken from the name part; empty without one.
std::string ExtractFileExt(std::string_view fileName);
/// `fileName` with its extension replaced by `extension` (which includes the '.'), or appended.
std::string ChangeFileExt(std::string_view fileName, std::string_view extension);
/// Every '\' delimiter turned into '/'.
std::string ToNativeSeparators(std::string_view path);

/// Whether `name` can stand as one entry inside a folder and lead nowhere else: not empty, not "." or
/// "..", no delimiter (a '\\' that is the second byte of a double-byte character is none), no drive
/// prefix, no control character. User ids, company ids and program codes pass this before they name
/// a file or folder.
bool IsPlainFileName(std::string_view name);
/// `folder` with a delimiter and `name` appended; nullopt when `name` is not a plain file name, so
/// that the result always lies directly inside `folder`.
std::optional<std::string> JoinPlainName(std::string_view folder, std::string_view name);

/// True for an existing entry that is not a folder.
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
/// Creates the folder and every missing level above it; false when it does not exist afterwards.
bool ForceDirectories(std::string_view path);
/// The same for folders only their owner may enter: each level this call creates gets mode 0700
/// (less only when the umask takes more); levels that exist stay as they are.
bool ForcePrivateDirectories(std::string_view path);

/// "C:" and the like.
bool HasDrivePrefix(std::string_view path);
/// Two leading delimiters, as in "\\server" or "//server".
bool HasNetworkPrefix(std::string_view path);

/// A folder of the installation's configuration made absolute, in native separators: folders with a
/// drive or network prefix and absolute POSIX folders stand as written; a folder with one leading
/// backslash, and any relative folder, lie below `base` (which ends in a delimiter).
std::string ResolveBelow(std::string_view folder, std::string_view base);

}  // namespace platform
