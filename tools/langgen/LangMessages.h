#pragma once
// The messages of every language file: those the sources look up with literal package, key and
// default, and the registered ones whose lookups compute them.

#include "tools/langgen/MessageCallSites.h"

#include <string>
#include <vector>

namespace tools::langgen {

/// A message whose lookup names its key or default through a variable, with the file of that lookup.
struct RegisteredMessage {
    std::string file;
    std::string package;
    std::string key;
    std::string text;  ///< UTF-8
};

/// The messages whose lookups the sources do not spell out.
const std::vector<RegisteredMessage>& RegisteredMessages();
/// Files whose lookups only pass on their caller's package, key and default (GetLangText's body).
const std::vector<std::string>& ForwardingFiles();

/// Every message once per package and key, in the order found (sources by file name, then the
/// registered ones). A lookup that is not spelt out, in a file that neither forwards nor has registered
/// messages, and a key with two different defaults, are reported in `problems`.
std::vector<LangMessage> CollectMessages(const std::string& sourceDir, std::vector<std::string>& problems);

}  // namespace tools::langgen
