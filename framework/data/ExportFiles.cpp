/*
 * Builds export folder and file paths below the profile's c_data folder, creates the folder, and
 * turns a system error number into a message for the user. Every user id and program code passes
 * through JoinPlainName, which yields nothing for a name that is no plain file name; ExportFolder
 * then returns empty, ExportFileName returns empty for an empty folder, and MakeExportFolder
 * answers false for an empty path, so a bad name stops the chain at each step.
 */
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
    const std::string base = configuration.ProfilePath + "c_data/";
    if (userId.empty()) return base;
    const std::optional<std::string> folder = platform::JoinPlainName(base, userId);
    return folder ? platform::IncludeTrailingPathDelimiter(*folder) : std::string();
}

std::string ExportFileName(std::string_view folder, std::string_view programId, platform::TDateTime moment,
                           std::string_view extension) {
    if (folder.empty()) return {};
    // For program "PTCI08", a moment of 09:30:00 on 31 January 2024 and extension ".xls", the name
    // is "PTCI08_20240131093000.xls"; "nn" is minutes.
    const std::string name = std::string(programId) + "_" +
                             platform::FormatDateTime("yyyymmddhhnnss", moment) + std::string(extension);
    // A program code that is no plain file name gives an empty path instead of a file outside the
    // folder.
    return platform::JoinPlainName(folder, name).value_or("");
}

bool MakeExportFolder(const std::string& folder) {
    if (folder.empty()) return false;
    if (platform::DirectoryExists(folder)) return true;
    // A fresh installation has no "c_data" yet: the level above the user's folder is made too.
    std::error_code error;
    // The non-throwing overload is used, and the result is judged by checking the folder again
    // rather than by the return value, which is false also when nothing needed creating.
    std::filesystem::create_directories(folder, error);
    if (platform::DirectoryExists(folder)) return true;
    // A file where a folder should be is no folder either.
    errno = error && error.value() != EEXIST ? error.value() : ENOTDIR;
    return false;
}

// Groups errno values into three messages the user can act on; any other number is put into the
// system-error text through strerror.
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
