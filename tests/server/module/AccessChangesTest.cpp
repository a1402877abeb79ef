// An administrator's change of who may do what reaches the sessions that are open: each call reads
// the login and the rights again when they changed, whoever changed them and however.
#include "platform/automation/Dispatch.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ProviderProtocol.h"
#include "server/module/RemoteDataModule.h"
#include "server/module/ServerObjects.h"
#include "tests/server/module/ModuleFixture.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

using platform::OleCall;
using platform::Variant;

class AccessChangesTest : public ModuleFixture {
  protected:
    AccessChangesTest() {
        AddRow("1", "A01", "x", 1, "U1", "G1");
        Write(*system_,
              "INSERT INTO USER_LOGINS (USER_ID, PASSWORD_HASH, DISABLED) VALUES ('CLERK', 'hash', 'N')");
        Write(*system_, "INSERT INTO USER_COMPANIES (USER_ID, COMPANY_ID) VALUES ('CLERK', 'QV01')");
    }

    /// A module of a network connection that logged in as CLERK, connected for PTCI08.
    Variant NetworkClerk() {
        auto object =
            std::make_shared<server::RemoteDataModule>(shared_, server::NetworkUser{"CLERK", {kCompanyId}});
        Variant module(object);
        EXPECT_EQ(Connect(module, "PTCI08", "CLERK", kCompanyId, kCompanyDb), 0);
        return module;
    }

    static bool Reads(const Variant& module) {
        try {
            OleCall(module, platform::wire::kDataRequest, {u"pvdMain", Variant()});
            return true;
        } catch (const platform::EOleError&) {
            return false;
        }
    }

    static bool Saves(const Variant& module, const std::string& code) {
        try {
            return ErrorCodes(Apply(module, Delta({InsertEntry("1", code, u"new")}), -1)).empty();
        } catch (const platform::EOleError&) {
            return false;
        }
    }
};

// Each change is made the way an administrator makes it: a statement on the system database,
// as qvtool or any SQL client writes it.
TEST_P(AccessChangesTest, AWithdrawnRightHoldsFromTheNextCall) {
    struct Case {
        const char* change;
        bool reads;
        bool saves;
    };
    const Case cases[] = {
        {"UPDATE USER_PERMISSIONS SET POWER_DATA = 'PTCI08,N,N,NNNNNNNNNNNN,NNNNNNN,NNNNNNN' "
         "WHERE USER_ID = 'CLERK'",
         true, false},
        {"UPDATE USER_PERMISSIONS SET POWER_DATA = '' WHERE USER_ID = 'CLERK'", false, false},
        {"DELETE FROM USER_PERMISSIONS WHERE USER_ID = 'CLERK'", false, false},
        {"DELETE FROM USER_COMPANIES WHERE USER_ID = 'CLERK'", false, false},
        {"UPDATE COMPANIES SET DB_NAME = 'Other' WHERE COMPANY_ID = 'QV01'", false, false},
        // A change that takes nothing away: the session reads again and goes on.
        {"UPDATE QVRMA SET MA002 = 'Clerk' WHERE MA001 = 'CLERK'", true, true},
    };
    int saved = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const Variant module = NetworkClerk();
        ASSERT_TRUE(Reads(module));
        ASSERT_TRUE(Saves(module, "B" + std::to_string(saved++)));
        {
            const auto system = shared_->OpenSystem();
            Write(*system, c.change);
        }
        EXPECT_EQ(Reads(module), c.reads);
        EXPECT_EQ(Saves(module, "B" + std::to_string(saved)), c.saves);
        if (c.saves) ++saved;
        // Undone for the next case.
        const auto system = shared_->OpenSystem();
        Write(*system, "DELETE FROM USER_PERMISSIONS WHERE USER_ID = 'CLERK'");
        Write(*system,
              "INSERT INTO USER_PERMISSIONS (USER_ID, PROGRAM_ID, POWER_DATA) VALUES "
              "('CLERK', 'PTCI08', 'PTCI08,N,N,YYNNNYYYYNNN')");
        Write(*system, "DELETE FROM USER_COMPANIES WHERE USER_ID = 'CLERK'");
        Write(*system, "INSERT INTO USER_COMPANIES (USER_ID, COMPANY_ID) VALUES ('CLERK', 'QV01')");
        Write(*system, "UPDATE COMPANIES SET DB_NAME = 'ZEDuvo65' WHERE COMPANY_ID = 'QV01'");
    }
}

// A disabled user's session ends at his next call: it is told why, and nothing he sends afterwards
// runs, not even a new Connect; the daemon closes the connection after that answer.
TEST_P(AccessChangesTest, ADisabledUsersSessionEnds) {
    const Variant module = NetworkClerk();
    ASSERT_TRUE(Reads(module));
    EXPECT_FALSE(server::SessionEnded(*module.AsDispatch()));
    Write(*system_, "UPDATE USER_LOGINS SET DISABLED = 'Y' WHERE USER_ID = 'CLERK'");
    try {
        OleCall(module, "SvrData");
        ADD_FAILURE() << "a disabled user's call ran";
    } catch (const platform::EOleError& error) {
        EXPECT_NE(error.Message().find("may no longer log in"), std::string::npos) << error.Message();
    }
    EXPECT_TRUE(server::SessionEnded(*module.AsDispatch()));
    Write(*system_, "UPDATE USER_LOGINS SET DISABLED = 'N' WHERE USER_ID = 'CLERK'");
    EXPECT_THROW(Connect(module, "PTCI08", "CLERK", kCompanyId, kCompanyDb), platform::EOleError);
    EXPECT_THROW(OleCall(module, "UserPrograms", {u"CLERK", u"QV01"}), platform::EOleError);
    EXPECT_FALSE(Saves(module, "C01"));
    EXPECT_EQ(Stored("1", "C01"), "<none>");
}

// A group's rights count as the user's: withdrawn from the group, they end for its members.
TEST_P(AccessChangesTest, AGroupsWithdrawnRightEndsForItsMembers) {
    Write(*system_, "INSERT INTO QVRMA (MA001, MA003, MA004) VALUES ('MEMBER', 'G1', 'N')");
    Write(*system_,
          "INSERT INTO GROUP_PERMISSIONS (GROUP_ID, PROGRAM_ID, POWER_DATA) VALUES "
          "('G1', 'PTCI08', 'PTCI08,N,N,YYNNNYYYYNNN')");
    const Variant module = Connected("MEMBER");
    ASSERT_TRUE(Saves(module, "G01"));
    Write(*system_, "DELETE FROM GROUP_PERMISSIONS WHERE GROUP_ID = 'G1'");
    EXPECT_FALSE(Reads(module));
    EXPECT_FALSE(Saves(module, "G02"));
    EXPECT_EQ(Stored("1", "G02"), "<none>");
}

INSTANTIATE_TEST_SUITE_P(Backends, AccessChangesTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
