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

/// Who saves with a token. A token is kept for its user, company and program only: the same token
/// sent by anybody else is another token, which neither answers him nor tells him that it exists.
struct TokenOwner {
    std::string userId;
    std::string companyId;
    std::string programId;
};

/// The key a client's token is kept under for `owner` (APPLY_TOKENS.TOKEN): 64 hexadecimal digits.
std::string TokenKey(std::string_view token, const TokenOwner& owner);

/// The answer [result, errorCount] recorded for the token key, if a save with it was kept.
std::optional<platform::Variant> RecordedAnswer(Database& company, std::string_view tokenKey);

/// After a save with `token` failed: the answer recorded for it, when it was kept after all (its
/// commit's answer lost with the database connection) or by another save with the token. While the
/// database cannot be reached (restarting) it asks again for some seconds; then it raises, saying
/// that whether the save was kept is not known.
std::optional<platform::Variant> AnswerAfterFailure(Database& company, std::string_view tokenKey);

/// Inside the save's transaction, first: takes the token for this save, recording `keptWhole`, the
/// answer of a save kept without a refused entry (the usual one, so that it costs no statement of
/// its own), and now and then forgets the company's tokens of more than a week ago. Raises (the
/// engine's error) when another save holds the token or held it, here or with the save's next
/// statement (Database::WriteWithNext); an engine with row locks makes a second save with the
/// token wait there until the first one ended. The caller then asks
/// AnswerAfterFailure, so a save given again costs nothing before this claim.
void ClaimApplyToken(Database& company, std::string_view tokenKey, const TokenOwner& owner,
                     const platform::Variant& keptWhole);

/// Inside the save's transaction, before it commits, when its answer is not the claim's: records it.
void RecordApplyAnswer(Database& company, std::string_view tokenKey, const platform::Variant& answer);

}  // namespace server
