#pragma once
// What the shell tells its user when appserverd refuses a login: a text per reason in the interface
// language (Simplified Chinese, Traditional Chinese or English, as ShellLanguage chooses), and the
// daemon's own English text for a reason it has no words for (a daemon older or newer than the
// shell).

#include "platform/wire/RemoteSession.h"

#include <string>

namespace helm {

class ShellLanguage;

/// "The application server at HOST:PORT refused the login of "USER": <why>", in the code page of
/// the shell's windows.
std::string LoginRefusalText(const ShellLanguage& language, const platform::wire::RefusedLogin& refusal);

}  // namespace helm
