/*
 * Implements path helpers on byte strings in the ANSI code page. LastDelimiter walks character by
 * character with CharLengthAt, so only a byte that starts a character can count as a delimiter or
 * dot. The Extract functions, ChangeFileExt and IsPlainFileName are built on LastDelimiter.
 * Existence checks use stat, ForceDirectories uses std::filesystem, and ForcePrivateDirectories
 * creates each missing level with mkdir and mode 0700. ResolveBelow makes configuration folders
 * absolute against a base folder.
 */
#include "platform/core/Paths.h"

#include "platform/core/AnsiString.h"

#include <sys/stat.h>
#include <cctype>
#include <cerrno>
#include <filesystem>

namespace platform {
namespace {

constexpr size_t kNone = std::string_view::npos;

bool IsDelimiter(char c) {
    return c == '/' || c == '\\';
}

// Index of the last delimiter, or of the last '.' after it when `orDot` is set; kNone when absent.
// Scans from the start so that a trail byte 0x5C is not taken for '\'.
size_t LastDelimiter(std::string_view s, bool orDot = false) {
    const unsigned codePage = AnsiCodePage();
    size_t last = kNone;
    for (size_t i = 0; i < s.size(); i += CharLengthAt(s, i, codePage)) {
        if (IsDelimiter(s[i]) || (orDot && s[i] == '.')) last = i;
    }
    return last;
}

bool EndsWithDelimiter(std::string_view path) {
    // The last byte counts only when ByteTypeAt classes it as ByteKind::Single, so a '\' that ends
    // a double-byte character stays part of the name.
    return !path.empty() && ByteTypeAt(path, path.size() - 1) == ByteKind::Single && IsDelimiter(path.back());
}

// Index of the extension's '.', or kNone.
size_t ExtensionStart(std::string_view fileName) {
    const size_t last = LastDelimiter(fileName, true);
    // Only a '.' after the last delimiter starts an extension: "a/b.c" gives ".c", while "a.b/c"
    // has none.
    return last != kNone && fileName[last] == '.' ? last : kNone;
}

bool StatIs(const std::string& path, bool directory) {
    struct stat info {};
    // A stat that fails, because the entry is missing or cannot be reached, makes both FileExists
    // and DirectoryExists false.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) == directory;
}

}  // namespace

std::string IncludeTrailingPathDelimiter(std::string_view path) {
    std::string result(path);
    // "a" becomes "a/", and "a\" is returned unchanged.
    if (!EndsWithDelimiter(path)) result += PathDelim;
    return result;
}

std::string ExcludeTrailingPathDelimiter(std::string_view path) {
    // Only one delimiter is removed: "a//" becomes "a/".
    if (EndsWithDelimiter(path)) path.remove_suffix(1);
    return std::string(path);
}

std::string ExtractFilePath(std::string_view fileName) {
    const size_t last = LastDelimiter(fileName);
    // "dir/f.txt" gives "dir/", and "f.txt" gives "".
    return last == kNone ? std::string() : std::string(fileName.substr(0, last + 1));
}

std::string ExtractFileDir(std::string_view fileName) {
    const size_t last = LastDelimiter(fileName);
    if (last == kNone) return std::string();
    // A delimiter at index 0 is the root and is kept: "/f" gives "/", while "a/b/c" gives "a/b".
    return std::string(fileName.substr(0, last == 0 ? 1 : last));
}

std::string ExtractFileName(std::string_view fileName) {
    const size_t last = LastDelimiter(fileName);
    // A name that ends in a delimiter gives "": "dir/" has an empty file name.
    return std::string(last == kNone ? fileName : fileName.substr(last + 1));
}

std::string ExtractFileExt(std::string_view fileName) {
    const size_t dot = ExtensionStart(fileName);
    return dot == kNone ? std::string() : std::string(fileName.substr(dot));
}

std::string ChangeFileExt(std::string_view fileName, std::string_view extension) {
    const size_t dot = ExtensionStart(fileName);
    // Without a dot, substr(0, npos) keeps the whole name and the extension is appended: "a" gives
    // "a.txt". "a.b" also gives "a.txt".
    return std::string(fileName.substr(0, dot)) + std::string(extension);
}

std::string ToNativeSeparators(std::string_view path) {
    const unsigned codePage = AnsiCodePage();
    std::string result(path);
    for (size_t i = 0; i < result.size(); i += CharLengthAt(result, i, codePage)) {
        // Only bytes that start a character are examined, so trail bytes are never changed.
        if (result[i] == '\\') result[i] = PathDelim;
    }
    return result;
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || HasDrivePrefix(name)) return false;
    // '/' is the file system's own delimiter: refused wherever it stands, even after a lead byte.
    for (const char c : name)
        if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    // '/' and control bytes were refused by the byte loop above, so this catches a '\' that starts
    // a character.
    return LastDelimiter(name) == kNone;
}

std::optional<std::string> JoinPlainName(std::string_view folder, std::string_view name) {
    if (!IsPlainFileName(name)) return std::nullopt;
    return IncludeTrailingPathDelimiter(folder) + std::string(name);
}

bool FileExists(const std::string& path) {
    return StatIs(path, false);
}

bool DirectoryExists(const std::string& path) {
    return StatIs(path, true);
}

bool ForceDirectories(std::string_view path) {
    if (path.empty()) return false;
    std::error_code error;
    const std::filesystem::path folder(path);
    std::filesystem::create_directories(folder, error);
    // The error from create_directories is ignored: the result is whether a folder stands there
    // afterwards, so a folder that already existed, or was made by someone else meanwhile, counts
    // as success.
    return std::filesystem::is_directory(folder, error);
}

bool ForcePrivateDirectories(std::string_view path) {
    if (path.empty()) return false;
    std::error_code error;
    std::filesystem::path level;
    // Iterating the path yields the root first and then each name; a trailing delimiter yields an
    // empty element, which is skipped.
    for (const auto& part : std::filesystem::path(path)) {
        level /= part;
        if (part.empty() || std::filesystem::exists(level, error)) continue;
        // mkdir's mode passes through the umask, which could only take rights away; a level made by
        // someone else meanwhile keeps its own.
        if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    // This final check also catches a last level that exists as a file: exists() skipped the
    // mkdir, and is_directory is false.
    return std::filesystem::is_directory(std::filesystem::path(path), error);
}

bool HasDrivePrefix(std::string_view path) {
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

bool HasNetworkPrefix(std::string_view path) {
    // Any mix of the two delimiters counts: "\/" is a network prefix.
    return path.size() >= 2 && IsDelimiter(path[0]) && IsDelimiter(path[1]);
}

std::string ResolveBelow(std::string_view folder, std::string_view base) {
    // Only the separators change: "\\srv\share" becomes "//srv/share".
    if (HasNetworkPrefix(folder) || HasDrivePrefix(folder) || folder.starts_with('/'))
        return ToNativeSeparators(folder);
    // `base` already ends in a delimiter, so one leading '\' is dropped: "\data" and "data" with
    // base "/opt/x/" both give "/opt/x/data".
    if (folder.starts_with('\\')) folder.remove_prefix(1);
    return ToNativeSeparators(base) + ToNativeSeparators(folder);
}

}  // namespace platform
