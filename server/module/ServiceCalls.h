#pragma once
// The shell's service calls, which its service objects forward to the remote data module of the
// job's connection: messages, system parameters, client SQL, per-user settings. Each one works on
// the connected company and user only.

namespace platform {
class AutomationObject;
}

namespace server {

class Session;

/// GetMessage(kind, code[, interface code page]), GetSysInfo(company), SimpleSQL / SimpleSql
/// ([sql, field list, company database, flag]), TransactionSQL ([[statements], flag]),
/// GetUserDefine ([company, user, program, setting]) and SetUserDefine ([company, user, program,
/// path, value]).
void RegisterServiceCalls(platform::AutomationObject& object, Session& session);

}  // namespace server
