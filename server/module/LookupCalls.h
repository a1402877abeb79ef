#pragma once
// The lookup service's calls, which the shell's lookup-window object forwards to the remote data
// module of its connection: the rows of a lookup window and the common phrases.

namespace platform {
class AutomationObject;
}

namespace server {

class Session;

/// GetLookupData(table, window number, filter, company database) and GetPhrases(company, user).
void RegisterLookupCalls(platform::AutomationObject& object, Session& session);

}  // namespace server
