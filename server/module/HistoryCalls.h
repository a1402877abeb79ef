#pragma once
// The record history of the program's main table, bound to the session: a record's entries and
// the records deleted, for a user who may browse the program; and the upkeep that keeps the
// history to the days the company's parameter says.

#include "platform/automation/Dispatch.h"

namespace server {

class Session;

/// GetHistory([key values], [limit]) and GetDeletedRecords(search, [limit]): arrays of entries
/// [id, changed (UTC YYYYMMDDhhnnsszzz), user, program, action I/U/D, outside (Null through the
/// server, else the database account), [key values], [[field, old, new], ...]], newest first, a
/// value the row lacked Null.
void RegisterHistoryCalls(platform::AutomationObject& object, Session& session);

/// After a save: with the first save of the company in this process and then at most once an
/// hour, removes the entries older than the company's HISTORY_DAYS. Its failure is written to the
/// server's alert log and never fails the save.
void ForgetOldHistory(Session& session);

}  // namespace server
