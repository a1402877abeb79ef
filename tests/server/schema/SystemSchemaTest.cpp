/*
 * Runs against every backend from AllBackends and checks the rules the system schema itself
 * enforces, through writes that fail. The message language column admits only three codes.
 * Permission rows and setting rows must refer to existing users, groups, programs and companies.
 * Each rejected insert surfaces as server::EStorageError, so the schema keeps these rules, not the
 * service code.
 */
#include "server/schema/SystemSchema.h"

#include "server/storage/StorageErrors.h"
#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

class SystemSchemaTest : public ServerFixture {};

// GB, BIG5 and EN are written with the same kind and code, so the key must include the language.
// Any other code, such as JP, is rejected by the schema.
TEST_P(SystemSchemaTest, MessagesAreKeptInThreeLanguages) {
    for (const char* language : {"GB", "BIG5", "EN"})
        EXPECT_NO_THROW(Write(
            *system_, "INSERT INTO MESSAGES (KIND, CODE, LANGUAGE, TEXT) VALUES ('E', '000002', ?, 'x')",
            {language}));
    EXPECT_THROW(Write(*system_,
                       "INSERT INTO MESSAGES (KIND, CODE, LANGUAGE, TEXT) VALUES ('E', '000002', 'JP', 'x')"),
                 server::EStorageError);
}

TEST_P(SystemSchemaTest, RightsBelongToKnownUsersGroupsAndPrograms) {
    Write(*system_, "INSERT INTO USER_GROUPS (GROUP_ID) VALUES ('G1')");
    // The user row is written after its group, which it names in MA003, so the reference to
    // USER_GROUPS holds.
    Write(*system_, "INSERT INTO QVRMA (MA001, MA003) VALUES ('U1', 'G1')");
    Write(*system_, "INSERT INTO PROGRAMS (PROGRAM_ID) VALUES ('PTCI08')");
    EXPECT_NO_THROW(
        Write(*system_, "INSERT INTO USER_PERMISSIONS (USER_ID, PROGRAM_ID) VALUES ('U1', 'PTCI08')"));
    EXPECT_NO_THROW(
        Write(*system_, "INSERT INTO GROUP_PERMISSIONS (GROUP_ID, PROGRAM_ID) VALUES ('G1', 'PTCI08')"));
    // U2 was never inserted into QVRMA, so the user reference fails. Likewise, NOPROG is missing
    // from PROGRAMS.
    EXPECT_THROW(
        Write(*system_, "INSERT INTO USER_PERMISSIONS (USER_ID, PROGRAM_ID) VALUES ('U2', 'PTCI08')"),
        server::EStorageError);
    EXPECT_THROW(
        Write(*system_, "INSERT INTO GROUP_PERMISSIONS (GROUP_ID, PROGRAM_ID) VALUES ('G1', 'NOPROG')"),
        server::EStorageError);
}

TEST_P(SystemSchemaTest, SettingsBelongToAKnownCompanyAndUser) {
    // Only the user is inserted here. The first insert succeeds, so the fixture's system database
    // must already hold kCompanyId, while NOCOMP has no company row and is rejected.
    Write(*system_, "INSERT INTO QVRMA (MA001) VALUES ('U1')");
    EXPECT_NO_THROW(
        Write(*system_,
              "INSERT INTO USER_SETTINGS (COMPANY_ID, USER_ID, PROGRAM_ID, SETTING, ITEM, VALUE) "
              "VALUES (?, 'U1', '********************', 'InputSettings002', 'IsKeepOnAdd', 'True')",
              {kCompanyId}));
    EXPECT_THROW(Write(*system_,
                       "INSERT INTO USER_SETTINGS (COMPANY_ID, USER_ID, PROGRAM_ID, SETTING, ITEM) "
                       "VALUES ('NOCOMP', 'U1', 'PTCI08', 'S', 'I')"),
                 server::EStorageError);
}

// Each test runs once per backend, and each run is named by BackendName.
INSTANTIATE_TEST_SUITE_P(Backends, SystemSchemaTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
