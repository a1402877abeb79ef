/*
 * Implements save tokens. A client's token is checked, then hashed with its owner into a key. The
 * key is claimed in APPLY_TOKENS inside the save's transaction, recording a presumed answer, and
 * the real answer overwrites it before commit when it differs. Answers are kept as hexadecimal
 * text of the wire-encoded Variant. After a failed save, AnswerAfterFailure polls RecordedAnswer
 * until the database answers or ten seconds pass.
 */
#include "server/module/ApplyTokens.h"

#include "platform/core/DateTime.h"
#include "platform/wire/VariantCodec.h"
#include "server/module/HourlyWork.h"
#include "server/storage/Database.h"
#include "server/storage/Query.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/Utf8Text.h"

#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace server {
namespace {

constexpr size_t kTokenDigits = 32;
// Subtracted from Now() before the purge, which deletes rows whose APPLIED stamp is older.
constexpr int kKeptDays = 7;
constexpr std::string_view kHexDigits = "0123456789abcdef";
// How long a save whose outcome the database took along waits for the database to answer again.
constexpr auto kOutcomePatience = std::chrono::seconds(10);
// With the patience of ten seconds, this allows about forty attempts.
constexpr auto kOutcomeRetry = std::chrono::milliseconds(250);

// The digits run from year down to milliseconds at fixed width, so the purge's APPLIED < ?
// compares stamps correctly as text.
std::string Stamp(platform::TDateTime when) {
    return platform::FormatDateTime("yyyymmddhhnnsszzz", when);
}

// Writes each byte as two lower-case digits, high nibble first; byte 0xA7 becomes "a7".
std::string ToHex(std::string_view bytes) {
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        hex.push_back(kHexDigits[static_cast<uint8_t>(byte) >> 4]);
        hex.push_back(kHexDigits[static_cast<uint8_t>(byte) & 0x0f]);
    }
    return hex;
}

// Reverses ToHex. find returns a digit's position, which is its value: "a7" gives 10 << 4 | 7 =
// 167. Upper-case digits and odd lengths raise EStorageError.
std::string FromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) throw EStorageError("a recorded answer of an odd number of digits", 0);
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const size_t high = kHexDigits.find(hex[i]);
        const size_t low = kHexDigits.find(hex[i + 1]);
        if (high == std::string_view::npos || low == std::string_view::npos)
            throw EStorageError("a recorded answer that is no hexadecimal text", 0);
        bytes.push_back(static_cast<char>(high << 4 | low));
    }
    return bytes;
}

}  // namespace

// Upper-case digits are refused, because only the lower-case characters of kHexDigits are
// accepted.
void CheckApplyToken(std::string_view token) {
    if (token.size() != kTokenDigits ||
        !std::ranges::all_of(token, [](char c) { return kHexDigits.find(c) != std::string_view::npos; }))
        throw ERequestRefused("a save's token is 32 lower-case hexadecimal digits");
}

// The length prefixes keep owners distinct: user "ab" with company "c" gives "2:ab1:c…", while
// user "a" with company "bc" gives "1:a2:bc…". The unkeyed 32-byte BLAKE2b digest becomes 64 hex
// digits.
std::string TokenKey(std::string_view token, const TokenOwner& owner) {
    // Each part with its length, so that no two owners' texts run together into the same bytes.
    std::string keyed;
    for (const std::string_view part : {std::string_view(owner.userId), std::string_view(owner.companyId),
                                        std::string_view(owner.programId), token})
        keyed += std::to_string(part.size()) + ":" + std::string(part);
    unsigned char digest[32];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(keyed.data()),
                       keyed.size(), nullptr, 0);
    return ToHex(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

// A row whose ANSWER is empty counts as no answer. Undecodable text raises EStorageError from
// FromHex.
std::optional<platform::Variant> RecordedAnswer(Database& company, std::string_view tokenKey) {
    const auto answer = QueryValue(
        company, "SELECT ANSWER FROM APPLY_TOKENS WHERE TOKEN = ? AND ANSWER <> ''", {WideTextOf(tokenKey)});
    if (!answer) return std::nullopt;
    return platform::wire::DecodeVariant(FromHex(Utf8Of(*answer)));
}

// The deadline is fixed on entry, and only EStorageError is retried; any other exception passes
// straight through. A single query that blocks can run past the deadline.
std::optional<platform::Variant> AnswerAfterFailure(Database& company, std::string_view tokenKey) {
    const auto deadline = std::chrono::steady_clock::now() + kOutcomePatience;
    for (;;) {
        try {
            return RecordedAnswer(company, tokenKey);
        } catch (const EStorageError& failure) {
            // The final error keeps the last failure's message and code.
            if (std::chrono::steady_clock::now() >= deadline)
                throw EStorageError("whether the save was kept is not known: the database does not answer (" +
                                        failure.Message() +
                                        "); read the rows again before saving them once more",
                                    failure.ErrorCode());
            std::this_thread::sleep_for(kOutcomeRetry);
        }
    }
}

void ClaimApplyToken(Database& company, std::string_view tokenKey, const TokenOwner& owner,
                     const platform::Variant& keptWhole) {
    // The purge runs in the save's transaction before the claim, at most when HourlyWorkDue allows
    // it for this company.
    if (HourlyWorkDue("APPLY_TOKENS", owner.companyId))
        ExecuteWrite(company, "DELETE FROM APPLY_TOKENS WHERE APPLIED < ?",
                     {WideTextOf(Stamp(platform::Now() - kKeptDays))});
    // Its failure (the token held) ends the save, so it may go with the save's first read.
    company.WriteWithNext("INSERT INTO APPLY_TOKENS (TOKEN, USER_ID, APPLIED, ANSWER) VALUES (?, ?, ?, ?)",
                          {WideTextOf(tokenKey), WideTextOf(owner.userId), WideTextOf(Stamp(platform::Now())),
                           WideTextOf(ToHex(platform::wire::EncodeVariant(keptWhole)))});
}

// Matches the row by key only, which is the row this transaction claimed.
void RecordApplyAnswer(Database& company, std::string_view tokenKey, const platform::Variant& answer) {
    ExecuteWrite(company, "UPDATE APPLY_TOKENS SET ANSWER = ? WHERE TOKEN = ?",
                 {WideTextOf(ToHex(platform::wire::EncodeVariant(answer))), WideTextOf(tokenKey)});
}

}  // namespace server
