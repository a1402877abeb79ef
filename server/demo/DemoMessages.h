#pragma once
// The message catalogue of the demo installation: every coded message the framework shows, in GB
// (Simplified Chinese), BIG5 (Traditional Chinese, converted from the GB text) and English.

#include <string_view>
#include <vector>

namespace server {

class Database;

struct DemoMessage {
    /// A message kind, or "*" for a text that serves every kind.
    std::string_view kind;
    std::string_view code;
    /// UTF-8 texts; "%s" takes the caller's argument.
    std::string_view simplified;
    std::string_view english;
};

const std::vector<DemoMessage>& DemoMessages();

/// Inside the caller's transaction.
void SeedDemoMessages(Database& system);

}  // namespace server
