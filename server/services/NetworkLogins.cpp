/*
 * Handles network logins with libsodium Argon2id hashes kept in USER_LOGINS, and company grants in
 * USER_COMPANIES. CheckPassword verifies the password before anything else. It then reports a
 * disabled login, and only then looks up companies. ReadLoginState re-reads the same rows for an
 * open session. The write functions run their statements in the caller's transaction and refuse
 * bad input with ERequestRefused.
 */
#include "server/services/NetworkLogins.h"

#include "platform/core/DateTime.h"
#include "server/storage/Query.h"
#include "server/storage/StorageErrors.h"
#include "server/storage/Utf8Text.h"

#include <sodium.h>

namespace server {
namespace {

void InitSodium() {
    // Called before each libsodium use. sodium_init returns a negative value only on failure, and
    // repeated calls are allowed.
    if (sodium_init() < 0) throw EStorageError("the password library cannot start", 0);
}

bool Verify(const std::string& hash, std::string_view password) {
    // The stored string carries algorithm, parameters and salt, so no separate settings are
    // needed; 0 means the password matches.
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

// Checked for unknown users, so that they take as long as known ones.
const std::string& StandInHash() {
    // The function-local static is hashed once, on first use, and initialised thread-safely by the
    // language.
    static const std::string hash = HashPassword("stand-in password of no user");
    return hash;
}

std::vector<std::string> CompaniesOf(Database& system, const platform::Variant& userId) {
    std::vector<std::string> companies;
    // Companies come back sorted by id, which is the order LoginState promises.
    for (const Row& row : QueryRows(system,
                                    "SELECT C.COMPANY_ID FROM USER_COMPANIES C WHERE C.USER_ID = ? "
                                    "ORDER BY C.COMPANY_ID",
                                    {userId}))
        companies.push_back(Utf8Of(row[0]));
    return companies;
}

}  // namespace

std::string HashPassword(std::string_view password) {
    InitSodium();
    // crypto_pwhash_str writes a NUL-terminated string into this buffer, and the return converts
    // up to that NUL.
    char hash[crypto_pwhash_STRBYTES];
    // Interactive limits keep each hash fast enough for a login request. Failure here means the
    // memory limit could not be allocated.
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw EStorageError("hashing a password ran out of memory", 0);
    return hash;
}

PasswordLogin CheckPassword(Database& system, std::string_view user, std::string_view password) {
    InitSodium();
    const auto rows = QueryRows(system,
                                "SELECT L.USER_ID, L.PASSWORD_HASH, L.DISABLED FROM USER_LOGINS L "
                                "WHERE L.USER_ID = ?",
                                {WideTextOf(user)});
    if (rows.empty()) {
        // The outcome is discarded; the default PasswordLogin is Refused.
        Verify(StandInHash(), password);
        return {};
    }
    // A wrong password is refused before the disabled flag is read, so only a caller with the
    // right password learns that a login is disabled.
    if (!Verify(Utf8Of(rows[0][1]), password)) return {};
    // Only the exact text "Y" disables; any other stored value counts as enabled.
    if (Utf8Of(rows[0][2]) == "Y") return {PasswordCheck::Disabled, "", {}};
    // The id from the row, not the caller's spelling, is returned and is used to fetch the
    // companies.
    PasswordLogin login{PasswordCheck::Accepted, Utf8Of(rows[0][0]), CompaniesOf(system, rows[0][0])};
    if (login.companies.empty()) login.result = PasswordCheck::NoCompany;
    return login;
}

LoginState ReadLoginState(Database& system, std::string_view userId) {
    const auto disabled =
        QueryValue(system, "SELECT DISABLED FROM USER_LOGINS WHERE USER_ID = ?", {WideTextOf(userId)});
    // No row at all (no password) and a disabled row both give the default state: mayLogIn false,
    // no companies.
    if (!disabled || Utf8Of(*disabled) == "Y") return {};
    return {true, CompaniesOf(system, WideTextOf(userId))};
}

void SetPassword(Database& system, std::string_view user, std::string_view password) {
    // Order of checks: the empty password first, then that the user exists in QVRMA.
    if (password.empty()) throw ERequestRefused("a password may not be empty");
    if (!QueryValue(system, "SELECT 1 FROM QVRMA WHERE MA001 = ?", {WideTextOf(user)}))
        throw ERequestRefused("there is no user \"" + std::string(user) + "\"");
    const platform::Variant hash = WideTextOf(HashPassword(password));
    // Example: a change at 14:05:09.123 on a given day is stored as yyyymmdd140509123.
    const platform::Variant changed =
        WideTextOf(platform::FormatDateTime("yyyymmddhhnnsszzz", platform::Now()));
    // Update first; when no row was changed the user has no login yet and gets one, enabled with
    // 'N'. An existing row keeps its DISABLED value.
    if (ExecuteWrite(system, "UPDATE USER_LOGINS SET PASSWORD_HASH = ?, CHANGED = ? WHERE USER_ID = ?",
                     {hash, changed, WideTextOf(user)}) == 0)
        ExecuteWrite(
            system,
            "INSERT INTO USER_LOGINS (USER_ID, PASSWORD_HASH, DISABLED, CHANGED) VALUES (?, ?, 'N', ?)",
            {WideTextOf(user), hash, changed});
}

void SetLoginDisabled(Database& system, std::string_view user, bool disabled) {
    // Zero updated rows means the user has no USER_LOGINS row, so there is nothing to enable or
    // disable.
    if (ExecuteWrite(system, "UPDATE USER_LOGINS SET DISABLED = ? WHERE USER_ID = ?",
                     {WideTextOf(disabled ? "Y" : "N"), WideTextOf(user)}) == 0)
        throw ERequestRefused("the user \"" + std::string(user) + "\" has no password to log in with");
}

void GrantCompany(Database& system, std::string_view user, std::string_view company) {
    if (!QueryValue(system, "SELECT 1 FROM COMPANIES WHERE COMPANY_ID = ?", {WideTextOf(company)}))
        throw ERequestRefused("there is no company \"" + std::string(company) + "\"");
    // Granting twice is harmless, because the row is inserted only when the pair is absent.
    if (!QueryValue(system, "SELECT 1 FROM USER_COMPANIES WHERE USER_ID = ? AND COMPANY_ID = ?",
                    {WideTextOf(user), WideTextOf(company)}))
        ExecuteWrite(system, "INSERT INTO USER_COMPANIES (USER_ID, COMPANY_ID) VALUES (?, ?)",
                     {WideTextOf(user), WideTextOf(company)});
}

}  // namespace server
