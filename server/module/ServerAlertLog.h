#pragma once
// The server's alert log: what went wrong without failing the client's request (a colour condition
// that cannot run), one file per day under the server installation's "Log" folder, as the client
// keeps its own.

#include <string_view>

namespace server {

/// Appends "[time] message" to Log/Alert_<name>_<yyyymmdd>.log of the server installation; a log that
/// cannot be written is given up silently. A name that is no plain file name ("../x") writes to
/// Alert_Unnamed_<yyyymmdd>.log with the name in front of the message.
void WriteServerAlertLog(std::string_view name, std::string_view message);

}  // namespace server
