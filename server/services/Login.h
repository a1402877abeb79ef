#pragma once
// Connect: who runs which program in which company.

#include "platform/core/Variant.h"

#include <string>
#include <string_view>

namespace server {

class Database;

struct ConnectRequest {
    std::string programId;
    std::string userId;
    std::string companyId;
    std::string companyDb;
};

/// The request carried by Connect's text array [program, user, company, company database, connect
/// option, program flag]; ERequestRefused when it is not an array of at least four values.
ConnectRequest ParseConnectRequest(const platform::Variant& arguments);

/// Connect's answer: 0 accepts, anything else refuses.
enum class LoginResult { Accepted = 0, UnknownUser = 1, UnknownProgram = 2, UnknownCompany = 3, NoRight = 4 };

struct Login {
    LoginResult result = LoginResult::UnknownUser;
    /// The company database as the system database spells it; set when accepted.
    std::string companyDb;
};

/// Accepts a known user running a program the server defines in a known company whose database is
/// the one the client names (in any letter case).
Login CheckLogin(Database& system, const ConnectRequest& request);

}  // namespace server
