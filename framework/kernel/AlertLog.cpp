// The alert log files: the framework's common error sink, one file per day, month or year.
#include "framework/kernel/LibStrs.h"

#include "platform/core/Environment.h"
#include "platform/core/FileIo.h"
#include "platform/core/Paths.h"
#include "platform/core/Registry.h"
#include "platform/core/UserDefinedCharacters.h"

namespace framework {

std::string GetRuntimePath() {
    const auto key = platform::RegistryKey::OpenReadOnly("HKEY_LOCAL_MACHINE", "Software\\QVR\\Dirivo");
    if (!key) return {};
    std::string path = key->ReadString("ClientPath").value_or("");
    if (path.empty()) path = key->ReadString("ServerPath").value_or("");
    return platform::ToNativeSeparators(path);
}

bool WriteAlertLog(std::string_view name, std::string_view message, std::string_view period) {
    try {
        std::string folder = GetRuntimePath();
        if (folder.empty()) folder = platform::ExtractFileDir(platform::HostExecutablePath());
        folder = platform::IncludeTrailingPathDelimiter(folder) + "Log";
        if (!platform::ForceDirectories(folder)) return false;

        const char* stamp = period == "M" ? "yyyymm" : period == "Y" ? "yyyy" : "yyyymmdd";
        std::string file = folder + platform::PathDelim + "Alert_" + std::string(name) + "_" +
                           platform::FormatDateTime(stamp, platform::Now());
        if (name.find('.') == std::string_view::npos) file += ".log";

        // The framework's messages are GB; a character GB lacks, carried in the process by a linked
        // pair, is written as itself so that the log says what the user saw.
        const std::string line = "[" + platform::FormatDateTime("yyyy/mm/dd hh:nn:ss:zzz", platform::Now()) +
                                 "] " + platform::GbTextForFile(message);
        return platform::AppendLine(file, line);
    } catch (...) {
        return false;
    }
}

}  // namespace framework
