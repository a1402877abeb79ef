#pragma once
// Message texts of the code, looked up in the language files by the class that owns the message.

#include "framework/language/DesignType.h"

#include <string>

namespace framework {

/// The "Msg" attribute of the element `key` in the language file of `packageName` ("TdmSingle"); the
/// default text when there is no such file, element or attribute, or the file does not load. Never
/// raises. Like the default, the text is a design text (GB) whatever the process code page, so that
/// callers convert both alike for the interface.
std::string GetLangMessage(TDesignType designType, const std::string& packageName, const std::string& key,
                           const std::string& defaultText);

}  // namespace framework
