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
        platform::AppendLine(
            folder + "/Alert_" + std::string(name) + "_" + platform::FormatDateTime("yyyymmdd", now) + ".log",
            "[" + platform::FormatDateTime("yyyy/mm/dd hh:nn:ss:zzz", now) + "] " + std::string(message));
    } catch (...) {
        // The request goes on; the log is a help, not a condition.
    }
}

}  // namespace server
