#pragma once
// The validation service's calls, which the shell's validation object forwards to the remote data
// module of the job's connection. Each one works on the connected company's database only.

namespace platform {
class AutomationObject;
}

namespace server {

class Session;

/// CheckValue and QueryData (table, kind, company database, parameters, result by reference),
/// QueryMaxSeq (table, key fields, values, date text, program, company database, result by
/// reference) and QueryUDFData ([value query, "", company database, flag, source values]).
void RegisterValidationCalls(platform::AutomationObject& object, Session& session);

}  // namespace server
