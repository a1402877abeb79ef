#pragma once
// Who may use the application server over the network: a user of QVRMA with a password (an Argon2id
// hash in USER_LOGINS) who is not disabled, in the companies USER_COMPANIES grants him. The
// in-process server asks none of this: its client is the process that opened the storage.

#include <string>
#include <string_view>
#include <vector>

namespace server {

class Database;

enum class PasswordCheck {
    Accepted,
    /// Unknown user, no password set or a wrong one: the client is told no more than that.
    Refused,
    /// The password was right, but the user may not log in now.
    Disabled,
    NoCompany,
};

struct PasswordLogin {
    PasswordCheck result = PasswordCheck::Refused;
    /// Set when accepted: the user as the system database spells him and his companies.
    std::string userId;
    std::vector<std::string> companies;
};

/// Checks a user's password (UTF-8 texts). An unknown user costs as much time as a known one, so
/// the answer's delay does not tell which users exist.
PasswordLogin CheckPassword(Database& system, std::string_view user, std::string_view password);

/// A logged-in user's login as it stands now, for a session that checks it again after a change.
struct LoginState {
    /// He has a password and is not disabled.
    bool mayLogIn = false;
    /// The companies USER_COMPANIES grants him, in order.
    std::vector<std::string> companies;
};
LoginState ReadLoginState(Database& system, std::string_view userId);

/// Libsodium's Argon2id string (algorithm, parameters and salt inside) of a password.
std::string HashPassword(std::string_view password);

/// In the caller's transaction: sets the password of an existing user (ERequestRefused for an
/// unknown user or an empty password), keeping whether he is disabled.
void SetPassword(Database& system, std::string_view user, std::string_view password);
/// In the caller's transaction: disables or enables the login of a user with a password.
void SetLoginDisabled(Database& system, std::string_view user, bool disabled);
/// In the caller's transaction: lets the user reach the company over the network.
void GrantCompany(Database& system, std::string_view user, std::string_view company);

}  // namespace server
