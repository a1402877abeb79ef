/*
 * Checks server::BuildServerData, which builds the CRLF-ended NAME=value lines describing a user's
 * group, the user's permissions and a program's table setup, all read from the system database.
 * The fixture holds a group tree of G1, G2 under G1 and G3 under G2, plus a separate G4. It also
 * holds three users, one program, and permission rows at both user and group level.
 */
#include "server/services/ServerData.h"

#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

class ServerDataTest : public ServerFixture {
  protected:
    ServerDataTest() {
        Write(*system_,
              "INSERT INTO USER_GROUPS (GROUP_ID, PARENT_GROUP) VALUES "
              "('G1', NULL), ('G2', 'G1'), ('G3', 'G2'), ('G4', NULL)");
        Write(*system_,
              "INSERT INTO QVRMA (MA001, MA003, MA004) VALUES ('U1', 'G1', 'Y'), ('U2', 'G2', 'N'), ('U3', "
              "NULL, NULL)");
        Write(*system_,
              "INSERT INTO PROGRAMS (PROGRAM_ID, MAX_RECORD, M11_TABLE, M11_KEY, M11_SELECT, H11_TABLE, "
              "H11_KEY) VALUES "
              "('PTCI08', 100, 'CMSMR', 'MR001,MR002', 'SELECT CMSMR.*\r\nFROM CMSMR', 'CMSMR', "
              "'MR001,MR002')");
        Write(*system_,
              "INSERT INTO USER_PERMISSIONS (USER_ID, PROGRAM_ID, POWER_DATA, EX_POWER) VALUES "
              "('U1', 'PTCI08', 'x,Y,N,YYYYYYRYYYYY,NYYYYYY,NNNNNNN', 'btnDelete=N')");
        Write(*system_,
              "INSERT INTO GROUP_PERMISSIONS (GROUP_ID, PROGRAM_ID, POWER_DATA, EX_POWER) VALUES "
              "('G1', 'PTCI08', 'x,N,N,NNNNNNNNNNNN', ''), ('G2', 'PTCI08', 'x,N,N,YYYYYYNNNNNN', "
              "'miPrint=N')");
    }
};

TEST_P(ServerDataTest, TheUsersOwnPermissionAndGroupTree) {
    // GROUP_LIST quotes the user's group and every group beneath it, but not G4. U1's own
    // permission row wins over G1's row. BaseLimited echoes MA004. The line break inside
    // M11_SELECT becomes two spaces so the value stays on one line, and unset program columns give
    // empty values.
    EXPECT_EQ(server::BuildServerData(*system_, "U1", "PTCI08"),
              "USER_GROUP=G1\r\n"
              "GROUP_LIST='G1','G2','G3'\r\n"
              "POWER_DATA=x,Y,N,YYYYYYRYYYYY,NYYYYYY,NNNNNNN\r\n"
              "EX_POWER=btnDelete=N\r\n"
              "BaseLimited=Y\r\n"
              "MAX_RECORD=100\r\n"
              "M11_TABLE=CMSMR\r\n"
              "M11_KEY=MR001,MR002\r\n"
              "M11_SELECT=SELECT CMSMR.*  FROM CMSMR\r\n"
              "H11_TABLE=CMSMR\r\n"
              "H11_KEY=MR001,MR002\r\n"
              "D11_TABLE=\r\n"
              "D11_KEY=\r\n"
              "D11_SELECT=\r\n");
}

TEST_P(ServerDataTest, WithoutAnOwnPermissionTheGroupsCounts) {
    // U2 has no permission row of its own, so G2's row and extra powers are used, and its
    // GROUP_LIST starts at G2. Its MA004 value of N gives BaseLimited=N.
    const std::string lines = server::BuildServerData(*system_, "U2", "PTCI08");
    EXPECT_NE(lines.find("GROUP_LIST='G2','G3'\r\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("POWER_DATA=x,N,N,YYYYYYNNNNNN\r\nEX_POWER=miPrint=N\r\n"), std::string::npos)
        << lines;
    EXPECT_NE(lines.find("BaseLimited=N\r\n"), std::string::npos) << lines;
}

TEST_P(ServerDataTest, AUserWithoutGroupOrPermissionGetsEmptyRights) {
    // U3 has no group, so GROUP_LIST is empty and no group permission can apply.
    const std::string lines = server::BuildServerData(*system_, "U3", "PTCI08");
    EXPECT_NE(lines.find("USER_GROUP=\r\nGROUP_LIST=\r\nPOWER_DATA=\r\nEX_POWER=\r\n"), std::string::npos)
        << lines;
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerDataTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
