// "qvtool permission": a user's rights for a program set in the configured installation, as the server
// then hands them to the program at its connection.
#include "tools/PermissionVerb.h"

#include "server/schema/StandardBackend.h"
#include "server/services/ServerData.h"
#include "server/storage/Backend.h"
#include "server/storage/Database.h"
#include "server/storage/ServerConfig.h"
#include "tests/support/TestEnv.h"
#include "tests/tools/QvRun.h"
#include "tools/DemoInit.h"
#include "tools/QvTool.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using testsupport::Qv;

class PermissionVerbTest : public testing::Test {
  protected:
    PermissionVerbTest() {
        std::ostringstream out, err;
        EXPECT_EQ(tools::InitDemo({dir_.file("demo"), false, {}}, out, err), tools::kOk) << err.str();
    }

    /// The server data the program gets when `user` connects to it.
    std::string ServerData(const std::string& user) {
        const auto backend = server::OpenConfiguredBackend(server::LoadServerConfig());
        return server::BuildServerData(*backend->OpenSystem(), user, "PTCI08");
    }

    testsupport::TempDir dir_;
    testsupport::ScopedEnv registry_{"QVR_REGISTRY", dir_.file("demo/registry.ini")};
};

TEST_F(PermissionVerbTest, SetsWhatTheProgramIsToldAtItsConnection) {
    const auto set = Qv({"permission", "clerk", "ptci08", "PTCI08,N,N,YYNN", "btnDelete=Y;miDelete=Y"});
    ASSERT_EQ(set.status, tools::kOk) << set.err;
    EXPECT_EQ(set.out, "CLERK PTCI08 \"PTCI08,N,N,YYNN\" \"btnDelete=Y;miDelete=Y\"\n");
    EXPECT_NE(ServerData("CLERK").find("POWER_DATA=PTCI08,N,N,YYNN\r\nEX_POWER=btnDelete=Y;miDelete=Y"),
              std::string::npos)
        << ServerData("CLERK");

    // Without overrides the earlier ones are gone; without texts the stored ones show.
    ASSERT_EQ(Qv({"permission", "CLERK", "PTCI08", "PTCI08,Y"}).status, tools::kOk);
    EXPECT_EQ(Qv({"permission", "CLERK", "PTCI08"}).out, "CLERK PTCI08 \"PTCI08,Y\" \"\"\n");
}

TEST_F(PermissionVerbTest, RefusesUnknownUsersAndPrograms) {
    const auto user = Qv({"permission", "NOBODY", "PTCI08", "x"});
    EXPECT_EQ(user.status, tools::kFailed);
    EXPECT_EQ(user.err, "qvtool: the installation has no user \"NOBODY\"\n");
    const auto program = Qv({"permission", "CLERK", "NOPROG", "x"});
    EXPECT_EQ(program.status, tools::kFailed);
    EXPECT_EQ(program.err, "qvtool: the installation has no program \"NOPROG\"\n");
    EXPECT_EQ(Qv({"permission", "CLERK"}).status, tools::kBadArguments);
}

}  // namespace
