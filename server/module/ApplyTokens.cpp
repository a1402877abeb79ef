#include "server/module/ApplyTokens.h"

#include "platform/core/DateTime.h"
#include "platform/wire/VariantCodec.h"
#include "server/storage/Query.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/Utf8Text.h"

#include <algorithm>

namespace server {
namespace {

constexpr size_t kTokenDigits = 32;
constexpr int kKeptDays = 7;
constexpr std::string_view kHexDigits = "0123456789abcdef";

std::string Stamp(platform::TDateTime when) {
    return platform::FormatDateTime("yyyymmddhhnnsszzz", when);
}

std::string ToHex(std::string_view bytes) {
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        hex.push_back(kHexDigits[static_cast<uint8_t>(byte) >> 4]);
        hex.push_back(kHexDigits[static_cast<uint8_t>(byte) & 0x0f]);
    }
    return hex;
}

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

void CheckApplyToken(std::string_view token) {
    if (token.size() != kTokenDigits ||
        !std::ranges::all_of(token, [](char c) { return kHexDigits.find(c) != std::string_view::npos; }))
        throw ERequestRefused("a save's token is 32 lower-case hexadecimal digits");
}

std::optional<platform::Variant> RecordedAnswer(Database& company, std::string_view token) {
    const auto answer = QueryValue(
        company, "SELECT ANSWER FROM APPLY_TOKENS WHERE TOKEN = ? AND ANSWER <> ''", {WideTextOf(token)});
    if (!answer) return std::nullopt;
    return platform::wire::DecodeVariant(FromHex(Utf8Of(*answer)));
}

void ClaimApplyToken(Database& company, std::string_view token, std::string_view userId) {
    ExecuteWrite(company, "INSERT INTO APPLY_TOKENS (TOKEN, USER_ID, APPLIED, ANSWER) VALUES (?, ?, ?, '')",
                 {WideTextOf(token), WideTextOf(userId), WideTextOf(Stamp(platform::Now()))});
}

void RecordApplyAnswer(Database& company, std::string_view token, std::string_view userId,
                       const platform::Variant& answer) {
    ExecuteWrite(company, "UPDATE APPLY_TOKENS SET ANSWER = ? WHERE TOKEN = ?",
                 {WideTextOf(ToHex(platform::wire::EncodeVariant(answer))), WideTextOf(token)});
    ExecuteWrite(company, "DELETE FROM APPLY_TOKENS WHERE USER_ID = ? AND APPLIED < ?",
                 {WideTextOf(userId), WideTextOf(Stamp(platform::Now() - kKeptDays))});
}

}  // namespace server
