#include "framework/data/ExportFiles.h"

#include "framework/kernel/DirivoIni.h"
#include "platform/core/Paths.h"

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
    const std::string name = std::string(programId) + "_" +
                             platform::FormatDateTime("yyyymmddhhnnss", moment) + std::string(extension);
    return platform::JoinPlainName(folder, name).value_or("");
}

bool MakeExportFolder(const std::string& folder) {
    // A fresh installation has no "c_data" yet: the level above the user's folder is made too.
    return !folder.empty() && (platform::DirectoryExists(folder) || platform::ForceDirectories(folder));
}

}  // namespace framework
