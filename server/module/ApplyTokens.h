#pragma once
// Saves made with a token: a client that lost the connection before the answer of a save came
// sends the same save with the same token again, and learns what happened instead of saving twice.
// The token and the save's answer are written in the save's own transaction, so the answer exists
// exactly when the save was kept, whatever happens to the server process afterwards.

#include "platform/core/Variant.h"

#include <optional>
#include <string>
#include <string_view>

namespace server {

class Database;

/// A client's token: 32 lower-case hexadecimal digits. ERequestRefused for anything else.
void CheckApplyToken(std::string_view token);

/// The answer [result, errorCount] recorded for the token, if a save with it was kept.
std::optional<platform::Variant> RecordedAnswer(Database& company, std::string_view token);

/// Inside the save's transaction: takes the token for this save. Raises (the engine's error) when
/// another save holds it; an engine with row locks makes a second save with the token wait here
/// until the first one ended.
void ClaimApplyToken(Database& company, std::string_view token, std::string_view userId);

/// Inside the save's transaction, before it commits: records the answer, and forgets the user's
/// tokens of more than a week ago.
void RecordApplyAnswer(Database& company, std::string_view token, std::string_view userId,
                       const platform::Variant& answer);

}  // namespace server
