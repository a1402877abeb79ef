/*
 * Checks the connect step. ParseConnectRequest reads the client's array into a request, and
 * CheckLogin checks that request against the system database, reporting which of user, program or
 * company is unknown. The fixture adds one user and one program. The company and its database name
 * come from ServerFixture.
 */
#include "server/services/Login.h"

#include "server/storage/StorageErrors.h"
#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

using platform::Variant;
using server::LoginResult;

class LoginTest : public ServerFixture {
  protected:
    LoginTest() {
        Write(*system_, "INSERT INTO QVRMA (MA001) VALUES ('U1')");
        Write(*system_, "INSERT INTO PROGRAMS (PROGRAM_ID) VALUES ('PTCI08')");
    }
};

TEST_P(LoginTest, KnownUserProgramAndCompanyAreAccepted) {
    // Each case is program, user, company, company database and expected result. The database name
    // matches without regard to case, and an accepted login reports the stored spelling. A wrong
    // database name counts as an unknown company. A user text containing quotes and OR is matched
    // as a literal id, so it finds no user.
    const std::tuple<const char*, const char*, const char*, const char*, LoginResult> cases[] = {
        {"PTCI08", "U1", "QV01", "ZEDuvo65", LoginResult::Accepted},
        {"PTCI08", "U1", "QV01", "zeduvo65", LoginResult::Accepted},
        {"PTCI08", "U9", "QV01", "ZEDuvo65", LoginResult::UnknownUser},
        {"PTCI09", "U1", "QV01", "ZEDuvo65", LoginResult::UnknownProgram},
        {"PTCI08", "U1", "QV09", "ZEDuvo65", LoginResult::UnknownCompany},
        {"PTCI08", "U1", "QV01", "Other", LoginResult::UnknownCompany},
        {"PTCI08", "U1' OR '1'='1", "QV01", "ZEDuvo65", LoginResult::UnknownUser},
    };
    for (const auto& [program, user, company, database, expected] : cases) {
        const server::Login login = server::CheckLogin(*system_, {program, user, company, database});
        EXPECT_EQ(login.result, expected) << program << " " << user << " " << company << " " << database;
        if (expected == LoginResult::Accepted) {
            EXPECT_EQ(login.companyDb, "ZEDuvo65");
        }
    }
}

TEST(ConnectRequestTest, ReadsTheFirstFourTextsOfTheArray) {
    // Elements past the fourth are ignored, and a UTF-16 element comes back as UTF-8. Fewer than
    // four elements, or a value that is not an array, is refused.
    const auto request = server::ParseConnectRequest(
        Variant::ArrayOf({"PTCI08", Variant(u"用户"), "QV01", "ZEDuvo65", "True", "False"}));
    EXPECT_EQ(request.programId, "PTCI08");
    EXPECT_EQ(request.userId, "用户");
    EXPECT_EQ(request.companyId, "QV01");
    EXPECT_EQ(request.companyDb, "ZEDuvo65");
    EXPECT_THROW(server::ParseConnectRequest(Variant::ArrayOf({"PTCI08", "U1", "QV01"})),
                 server::ERequestRefused);
    EXPECT_THROW(server::ParseConnectRequest(Variant("PTCI08")), server::ERequestRefused);
}

INSTANTIATE_TEST_SUITE_P(Backends, LoginTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
