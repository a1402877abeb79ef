#pragma once
// Com_F2Window: the shell's pickers, shown modally over the caller's window: the lookup window (F2),
// the common-phrase picker, the character picker and the calculator.

#include "platform/automation/Dispatch.h"

#include <memory>

namespace helm {

class ServerConnection;
class ShellLanguage;
struct ShellLogin;

/// F2GetData(lookup array of 19) -> [picked row] or Empty when cancelled;
/// GetPhrase2(user, company, window, text by reference) -> 0 with the phrase in text, -1 when cancelled;
/// ShowCharaters(user, company, set by reference, flag, window) -> [character] or Empty when cancelled;
/// GetCalcValue(expression by reference, window) -> the value as text the user took in the calculator
/// window, which starts from the expression; Empty when they cancelled.
std::shared_ptr<platform::AutomationObject> CreateF2Window(std::shared_ptr<ServerConnection> server,
                                                           const ShellLogin& login,
                                                           std::shared_ptr<const ShellLanguage> language);

}  // namespace helm
