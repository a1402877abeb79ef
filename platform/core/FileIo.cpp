#include "platform/core/FileIo.h"

#include "platform/core/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <climits>
#include <utility>

namespace platform {
namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask
// As many symbolic links as the system itself follows in one path.
constexpr int kMaxLinkHops = 40;

// Closes the descriptor on every path out.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    // Keeps errno: a failure on the way out is still the one to tell.
    ~FileDescriptor() {
        if (fd_ < 0) return;
        const int error = errno;
        ::close(fd_);
        errno = error;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    /// Closes now and reports whether the close succeeded (the last chance to see a write error).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The temporary file is unique in its folder even for several writers of this process.
int CreateTemporaryBeside(const std::string& path, std::string& temporaryName) {
    static std::atomic<unsigned> counter{0};
    while (true) {
        temporaryName = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
        const int fd = ::open(temporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
}

// Faults a test asks for (SimulateFileFaults); 0: none.
std::atomic<int> g_creationFault{0};
std::atomic<int> g_writeFault{0};

// Makes the rename itself durable.
void SyncFolderOf(const std::string& path) {
    std::string folder = ExtractFileDir(path);
    if (folder.empty()) folder = ".";
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) ::fsync(fd.get());
}

// The file `path` names once symbolic links are followed, also when the last link dangles (a write
// then creates its target); nullopt with errno set when a link cannot be read or they loop.
std::optional<std::string> FollowLinks(std::string path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
        if (length < 0) return std::nullopt;
        if (static_cast<size_t>(length) == sizeof target) {
            errno = ENAMETOOLONG;
            return std::nullopt;
        }
        const std::string next(target, static_cast<size_t>(length));
        path = next.starts_with('/') ? next : ExtractFilePath(path) + next;
    }
    errno = ELOOP;
    return std::nullopt;
}

// A device or a FIFO takes the bytes as a shell's redirection would give them.
bool WriteInPlace(const std::string& path, std::string_view bytes) {
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    return fd.valid() && WriteAll(fd.get(), bytes) && fd.close();
}

}  // namespace

void SimulateFileFaults(int atCreation, int atWrite) {
    g_creationFault.store(atCreation);
    g_writeFault.store(atWrite);
}

bool AppendLine(const std::string& path, std::string_view line) {
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kNewFileMode));
    if (!fd.valid()) return false;
    std::string record(line);
    record += "\r\n";
    return WriteAll(fd.get(), record) && fd.close();
}

std::optional<std::string> ReadWholeFile(const std::string& path, size_t maxBytes) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.valid()) return std::nullopt;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return std::nullopt;
    if (!S_ISREG(info.st_mode)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return std::nullopt;
    }
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        errno = EFBIG;
        return std::nullopt;
    }
    std::string content;
    content.reserve(static_cast<size_t>(info.st_size));
    char buffer[64 * 1024];
    while (true) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (got == 0) return content;
        // The file may grow while it is read.
        if (content.size() + static_cast<size_t>(got) > maxBytes) {
            errno = EFBIG;
            return std::nullopt;
        }
        content.append(buffer, static_cast<size_t>(got));
    }
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
    const std::optional<std::string> target = FollowLinks(path);
    if (!target) return false;
    struct stat info {};
    if (::stat(target->c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return WriteInPlace(*target, bytes);
    AtomicFile file(*target);
    return file.Valid() && file.Write(bytes) && file.Commit();
}

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
    if (const int fault = g_creationFault.load()) {
        errno = fault;
        return;
    }
    fd_ = CreateTemporaryBeside(path_, temporaryName_);
    if (fd_ < 0) return;
    struct stat existing {};
    if (::stat(path_.c_str(), &existing) == 0 && ::fchmod(fd_, existing.st_mode & 07777) != 0) Failed(errno);
}

void AtomicFile::Failed(int error) {
    failed_ = true;
    error_ = error;
}

AtomicFile::~AtomicFile() {
    if (fd_ < 0) return;
    const int error = errno;
    ::close(fd_);
    ::unlink(temporaryName_.c_str());
    errno = error;
}

bool AtomicFile::Write(std::string_view bytes) {
    if (fd_ < 0 || failed_) {
        if (failed_) errno = error_;
        return false;
    }
    if (const int fault = g_writeFault.load(); fault != 0 && !bytes.empty())
        Failed(fault);
    else if (!WriteAll(fd_, bytes))
        Failed(errno);
    if (failed_) errno = error_;
    return !failed_;
}

bool AtomicFile::Commit() {
    if (fd_ < 0 || failed_) {
        if (failed_) errno = error_;
        return false;
    }
    FileDescriptor fd(std::exchange(fd_, -1));
    if (::fsync(fd.get()) != 0 || !fd.close() || ::rename(temporaryName_.c_str(), path_.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporaryName_.c_str());
        errno = error;
        return false;
    }
    SyncFolderOf(path_);
    return true;
}

bool CopyFileAtomically(const std::string& from, const std::string& to) {
    FileDescriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!source.valid()) return false;
    AtomicFile target(to);
    if (!target.Valid()) return false;
    char buffer[64 * 1024];
    while (true) {
        const ssize_t got = ::read(source.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) return target.Commit();
        if (!target.Write(std::string_view(buffer, static_cast<size_t>(got)))) return false;
    }
}

}  // namespace platform
