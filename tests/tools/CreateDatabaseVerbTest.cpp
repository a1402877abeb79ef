// "qvtool create-db": the one way, besides demo-init, that a database comes into being.
#include "tools/CreateDatabaseVerb.h"

#include "tests/support/TestEnv.h"
#include "tests/tools/QvRun.h"
#include "tools/DemoInit.h"
#include "tools/QvTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using testsupport::Qv;

// Each test gets a fresh demo installation in its own temporary folder, with QVR_REGISTRY pointing
// at its registry file so the qvtool runs made through Qv find it.
class CreateDatabaseVerbTest : public testing::Test {
  protected:
    CreateDatabaseVerbTest() {
        std::ostringstream out, err;
        // Runs in the constructor body, after dir_ and registry_ have been initialized in
        // declaration order.
        EXPECT_EQ(tools::InitDemo({dir_.file("demo"), false, {}}, out, err), tools::kOk) << err.str();
    }

    std::string DataFile(const std::string& name) const { return dir_.file("demo/server/Data/" + name); }

    testsupport::TempDir dir_;
    testsupport::ScopedEnv registry_{"QVR_REGISTRY", dir_.file("demo/registry.ini")};
};

TEST_F(CreateDatabaseVerbTest, CreatesAMissingDatabaseAndLeavesAnExistingOneAlone) {
    // Renaming the demo's ZEDuvo65.db leaves that company without a database file, which is the
    // case create-db must handle.
    std::filesystem::rename(DataFile("ZEDuvo65.db"), DataFile("moved.db"));
    const auto created = Qv({"create-db", "ZEDuvo65"});
    EXPECT_EQ(created.status, tools::kOk) << created.err;
    EXPECT_EQ(created.out, "Created the company database ZEDuvo65\n");
    EXPECT_TRUE(std::filesystem::exists(DataFile("ZEDuvo65.db")));

    const auto again = Qv({"create-db", "ZEDuvo65"});
    EXPECT_EQ(again.status, tools::kFailed);
    EXPECT_EQ(again.err, "qvtool: the company database ZEDuvo65 exists already; nothing was changed\n");
    EXPECT_EQ(Qv({"create-db", "--system"}).status, tools::kFailed);
}

TEST_F(CreateDatabaseVerbTest, OnlyDatabaseNamesAreTaken) {
    // A missing name, a name holding a path and two names are all refused as bad arguments; the
    // check after the loop shows that ../outside created nothing outside the Data folder.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"create-db"}, {"create-db", "../outside"}, {"create-db", "a", "b"}})
        EXPECT_EQ(Qv(args).status, tools::kBadArguments);
    EXPECT_FALSE(std::filesystem::exists(dir_.file("demo/server/outside.db")));
}

}  // namespace
