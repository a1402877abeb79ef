#pragma once
// Com_Counter: the generic service calls (client SQL, per-user settings, user-defined field values)
// and the company's system parameters, answered by the server.

#include "platform/automation/Dispatch.h"

#include <memory>

namespace helm {

class ServerConnection;
struct ShellLogin;

/// GETCOUNTER(operation, parameters, [company, company database]) for the operations "SimpleSQL"
/// ("SimpleSql"), "TransactionSQL", "GetUserDefine", "SetUserDefine" and "QueryUDFData" of the
/// logged-in company; GetSysInfo(company) its system parameters.
std::shared_ptr<platform::AutomationObject> CreateCounter(std::shared_ptr<ServerConnection> server,
                                                          const ShellLogin& login);

}  // namespace helm
