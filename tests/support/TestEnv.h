#pragma once
// Small fixtures shared by the test suites: private temporary folders, files, environment overrides.

#include <optional>
#include <string>
#include <string_view>

namespace testsupport {

/// A fresh folder under the system temp folder, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The folder, without a trailing separator.
    const std::string& path() const { return path_; }
    /// path() + "/" + relative
    std::string file(std::string_view relative) const;

private:
    std::string path_;
};

/// Writes bytes to a file, creating its parent folders.
void writeFile(const std::string& path, std::string_view bytes);
/// The whole file, or nullopt when it cannot be read.
std::optional<std::string> readFile(const std::string& path);

/// Sets (or with nullopt unsets) an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    ScopedEnv(std::string name, std::optional<std::string> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> saved_;
};

}  // namespace testsupport
