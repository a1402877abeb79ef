#include "framework/data/ExportFiles.h"

#include "framework/data/MessageFormat.h"
#include "framework/kernel/DirivoIni.h"
#include "framework/language/LangMessage.h"
#include "platform/core/DesignText.h"
#include "platform/core/Paths.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace framework {

std::string ExportFolder(std::string_view userId) {
    const TDirivoIniC configuration;
    return platform::IncludeTrailingPathDelimiter(configuration.ProfilePath + "c_data/" +
                                                  std::string(userId));
}

std::string ExportFileName(std::string_view folder, std::string_view programId, platform::TDateTime moment,
                           std::string_view extension) {
    return std::string(folder) + std::string(programId) + "_" +
           platform::FormatDateTime("yyyymmddhhnnss", moment) + std::string(extension);
}

bool MakeExportFolder(const std::string& folder) {
    if (platform::DirectoryExists(folder)) return true;
    // A fresh installation has no "c_data" yet: the level above the user's folder is made too.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (platform::DirectoryExists(folder)) return true;
    // A file where a folder should be is no folder either.
    errno = error && error.value() != EEXIST ? error.value() : ENOTDIR;
    return false;
}

std::string WriteFailureReason(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return GetLangMessage(dtClient, "TdmSingle", "sDiskFull", platform::DesignText("磁盘空间不足。"));
        case EACCES:
        case EPERM:
        case EROFS:
            return GetLangMessage(dtClient, "TdmSingle", "sNoWriteRight",
                                  platform::DesignText("没有写入该文件夹的权限。"));
        case ENOENT:
        case ENOTDIR:
            return GetLangMessage(dtClient, "TdmSingle", "sFolderMissing",
                                  platform::DesignText("文件夹不存在。"));
        default:
            return FormatMessage(
                GetLangMessage(dtClient, "TdmSingle", "sSystemError", platform::DesignText("系统错误: %s")),
                {platform::Variant(std::string(std::strerror(error)))});
    }
}

}  // namespace framework
