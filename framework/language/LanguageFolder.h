#pragma once
// Where the language files of the user's interface language live.

#include "framework/language/DesignType.h"

#include <string>

namespace framework {

/// InstallPath + "MultiLanguage/" + CHS, CHT or ENG (for UICodePage 936, 950, 437) + "/", from the
/// client or the server configuration. Empty when the code page has no language or the folder is
/// missing, so that file names built on it name no file.
std::string GetLanguageFolder(TDesignType designType);

/// UICodePage of the client or the server configuration as a number; 0 when it is not one.
unsigned InterfaceCodePage(TDesignType designType);

}  // namespace framework
