#pragma once
// Whole-file reads, line appends and atomic replacement. None of these throws.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Appends `line` + CR LF in one write to a file opened for appending, so lines of concurrent writers
/// never mix; creates the file when missing. False on any failure.
bool AppendLine(const std::string& path, std::string_view line);

/// The most a configuration, registry or language file may hold; nothing of this system comes near.
inline constexpr size_t kMaxReadFileBytes = 16 * 1024 * 1024;

/// The whole file, or nullopt when it cannot be read, with errno telling why: only a regular file of
/// at most `maxBytes` is read (EINVAL for a FIFO, a device or a folder, EFBIG for a larger file), so
/// neither a pipe nor /dev/zero can stall or swamp the reader.
std::optional<std::string> ReadWholeFile(const std::string& path, size_t maxBytes = kMaxReadFileBytes);

/// Replaces the file's content with `bytes` so that a crash leaves either the old or the new content:
/// writes a temporary file in the same folder, flushes it to disk and renames it over `path`. An
/// existing file keeps its permissions. A symbolic link is followed and its target replaced; a path
/// that is neither a regular file nor missing (a device, a FIFO) is written into as it is, never
/// replaced. False on failure, with errno telling why.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

/// A file written piece by piece under a temporary name beside `path` and renamed over it by Commit,
/// so that `path` never shows a half-written file: either what it held before or the whole new
/// content. Without a successful Commit the temporary file is removed. A new file gets the usual
/// permissions (0666 narrowed by the umask), a replaced one keeps its own.
class AtomicFile {
  public:
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    /// False when the temporary file could not be made (errno tells why).
    bool Valid() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }
    /// False on a failed write (errno tells why); the file can then only be abandoned.
    bool Write(std::string_view bytes);
    /// Flushes the content to disk and renames it over `path`; false when that, or a write before,
    /// failed, errno telling why.
    bool Commit();

  private:
    void Failed(int error);

    std::string path_;
    std::string temporaryName_;
    int fd_ = -1;
    bool failed_ = false;
    /// Why the file failed, kept for the calls after the one that found it.
    int error_ = 0;
};

/// For tests of what users are told when a disk fills up or a folder takes no file: from now on every
/// AtomicFile fails as the system would with `atCreation` when it is made and with `atWrite` when it
/// writes (0: no fault there).
void SimulateFileFaults(int atCreation, int atWrite);

/// Copies the file `from` over `to` through an AtomicFile; false (errno set) on failure.
bool CopyFileAtomically(const std::string& from, const std::string& to);

}  // namespace platform
