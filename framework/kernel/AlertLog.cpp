// The alert log files: the framework's common error sink, one file per day, month or year.
#include "framework/kernel/LibStrs.h"

#include "platform/core/Environment.h"
#include "platform/core/FileIo.h"
#include "platform/core/Paths.h"
#include "platform/core/Registry.h"
#include "platform/core/UserDefinedCharacters.h"

#include <optional>

namespace framework {
namespace {

constexpr std::string_view kUnnamedLog = "Unnamed";

}  // namespace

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
        const std::string moment = platform::FormatDateTime(stamp, platform::Now());
        const auto fileOf = [&](std::string_view logName) {
            std::string file = "Alert_" + std::string(logName) + "_" + moment;
            if (logName.find('.') == std::string_view::npos) file += ".log";
            return platform::JoinPlainName(folder, file);
        };
        // The framework's messages are GB; a character GB lacks, carried in the process by a linked
        // pair, is written as itself so that the log says what the user saw.
        std::string line = "[" + platform::FormatDateTime("yyyy/mm/dd hh:nn:ss:zzz", platform::Now()) + "] " +
                           platform::GbTextForFile(message);
        std::optional<std::string> file = fileOf(name);
        if (!file) {
            // A name such as "../x" would write outside the Log folder: the line goes to a file of
            // the folder's own, its name in front, so that nothing is lost.
            file = fileOf(kUnnamedLog);
            line.insert(line.find(']') + 2, std::string(name) + ": ");
        }
        return file && platform::AppendLine(*file, line);
    } catch (...) {
        return false;
    }
}

}  // namespace framework
