#include "server/module/ServerAlertLog.h"

#include "platform/core/DateTime.h"
#include "platform/core/FileIo.h"
#include "platform/core/Paths.h"
#include "server/storage/ServerConfig.h"

namespace server {

void WriteServerAlertLog(std::string_view name, std::string_view message) {
    try {
        const std::string folder = LoadServerConfig().serverPath + "Log";
        if (!platform::ForceDirectories(folder)) return;
        const platform::TDateTime now = platform::Now();
        const auto fileOf = [&](std::string_view logName) {
            return platform::JoinPlainName(folder, "Alert_" + std::string(logName) + "_" +
                                                       platform::FormatDateTime("yyyymmdd", now) + ".log");
        };
        const std::string stamp = "[" + platform::FormatDateTime("yyyy/mm/dd hh:nn:ss:zzz", now) + "] ";
        // A name that would lead out of the Log folder gives its lines to a file of the folder's own.
        if (const auto file = fileOf(name))
            platform::AppendLine(*file, stamp + std::string(message));
        else if (const auto unnamed = fileOf("Unnamed"))
            platform::AppendLine(*unnamed, stamp + std::string(name) + ": " + std::string(message));
    } catch (...) {
        // The request goes on; the log is a help, not a condition.
    }
}

}  // namespace server
