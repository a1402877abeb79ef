#include "host/web/UploadFolders.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

namespace web {
namespace {

constexpr std::string_view kUploadPrefix = "qvweb-upload-";

std::string UploadsParentFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

// Whether `pid` is a running qvweb (front or worker): a process id that was handed on to another
// program does not keep a dead front's folders alive.
bool IsRunningQvweb(pid_t pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    return comm && std::getline(comm, name) && name == "qvweb";
}

// The maker's process id in a folder name `qvweb-upload-<pid>-XXXXXX`; 0 for any other name.
pid_t UploadFolderMaker(std::string_view name) {
    if (!name.starts_with(kUploadPrefix)) return 0;
    name.remove_prefix(kUploadPrefix.size());
    const size_t dash = name.find('-');
    if (dash == std::string_view::npos || name.size() - dash - 1 != 6) return 0;
    pid_t pid = 0;
    const char* end = name.data() + dash;
    const auto [stop, error] = std::from_chars(name.data(), end, pid);
    return error == std::errc() && stop == end && pid > 0 ? pid : 0;
}

}  // namespace

std::string MakeUploadFolder() {
    std::string pattern = UploadsParentFolder() + "/" + std::string(kUploadPrefix) + std::to_string(::getpid()) + "-XXXXXX";
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

void RemoveUploadFolder(const std::string& folder) {
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

int SweepUploadFolders() {
    int removed = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(UploadsParentFolder(), error)) {
        const pid_t maker = UploadFolderMaker(entry.path().filename().native());
        if (maker == 0 || maker == ::getpid() || IsRunningQvweb(maker)) continue;
        // Only real folders of this user: a link of that name is not followed, another user's is
        // not ours to judge.
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) continue;
        std::error_code ignored;
        if (std::filesystem::remove_all(entry.path(), ignored) > 0) ++removed;
    }
    return removed;
}

}  // namespace web
