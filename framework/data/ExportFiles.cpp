#include "framework/data/ExportFiles.h"

#include "framework/kernel/DirivoIni.h"
#include "platform/core/Paths.h"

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
    // A fresh installation has no "c_data" yet: the level above the user's folder is made too.
    return platform::DirectoryExists(folder) || platform::ForceDirectories(folder);
}

}  // namespace framework
