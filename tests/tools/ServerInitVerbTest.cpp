// "qvtool server init": a new PostgreSQL database made ready for appserverd, with the demo company.
#include "tools/ServerInitVerb.h"

#include "server/demo/DemoData.h"
#include "server/schema/StandardBackend.h"
#include "server/storage/Database.h"
#include "server/storage/Query.h"
#include "server/storage/ServerConfig.h"
#include "tests/server/support/BackendCases.h"
#include "tests/support/TestEnv.h"
#include "tests/tools/QvRun.h"
#include "tools/DemoInit.h"
#include "tools/QvTool.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using testsupport::Qv;

// Each test starts from a fresh demo installation; the PostgreSQL tests then rewrite its
// DirivoS.ini before running init.
class ServerInitVerbTest : public testing::Test {
  protected:
    ServerInitVerbTest() {
        std::ostringstream out, err;
        EXPECT_EQ(tools::InitDemo({dir_.file("demo"), false, {}}, out, err), tools::kOk) << err.str();
    }

    testsupport::TempDir dir_;
    testsupport::ScopedEnv registry_{"QVR_REGISTRY", dir_.file("demo/registry.ini")};
};

TEST_F(ServerInitVerbTest, LoadsTheDemoCompanyIntoANewPostgresDatabaseOnce) {
    // Skipped rather than failed when ConfigurePostgres cannot set up a server, so machines
    // without PostgreSQL still pass the suite.
    if (!servertest::ConfigurePostgres(dir_.file("demo/server/DirivoS.ini"), dir_.path()))
        GTEST_SKIP() << "no PostgreSQL server binaries on this machine";
    const auto created = Qv({"server", "init", "--demo"});
    ASSERT_EQ(created.status, tools::kOk) << created.err;
    EXPECT_NE(created.out.find("demo company ZEDuvo65 (POSTGRESQL)"), std::string::npos) << created.out;
    // The output must name the folder where the appserverd passwords are kept, under the demo
    // installation.
    EXPECT_NE(created.out.find("passwords for appserverd (kept in " + dir_.file("demo/passwords/")),
              std::string::npos)
        << created.out;
    // The QV password file must now exist in that folder.
    EXPECT_TRUE(testsupport::readFile(dir_.file("demo/passwords/QV")).has_value());

    const auto backend = server::OpenConfiguredBackend(server::LoadServerConfig());
    const auto company = backend->OpenCompany(server::kDemoDatabase);
    EXPECT_GT(server::QueryValue(*company, "SELECT COUNT(*) FROM CMSMR").value().AsInteger(), 0);
    EXPECT_EQ(company->SqlType(), 1);

    // A second init on the same database fails without touching it, so the verb can only ever
    // create a database that was not there.
    const auto again = Qv({"server", "init", "--demo"});
    EXPECT_EQ(again.status, tools::kFailed);
    EXPECT_EQ(again.err, "qvtool: the system database exists already; nothing was changed\n");
}

TEST_F(ServerInitVerbTest, LoadsTheShowcaseWithTheDemoCompanyWhenAsked) {
    if (!servertest::ConfigurePostgres(dir_.file("demo/server/DirivoS.ini"), dir_.path()))
        GTEST_SKIP() << "no PostgreSQL server binaries on this machine";
    const auto created = Qv({"server", "init", "--demo", "--showcase"});
    ASSERT_EQ(created.status, tools::kOk) << created.err;
    const auto backend = server::OpenConfiguredBackend(server::LoadServerConfig());
    const auto company = backend->OpenCompany(server::kDemoDatabase);
    // With --showcase, the demo company gets exactly one ADMTQ row and the system database exactly
    // one FORM_LAYOUTS row.
    EXPECT_EQ(server::QueryValue(*company, "SELECT COUNT(*) FROM ADMTQ").value().AsInteger(), 1);
    EXPECT_EQ(
        server::QueryValue(*backend->OpenSystem(), "SELECT COUNT(*) FROM FORM_LAYOUTS").value().AsInteger(),
        1);
}

TEST_F(ServerInitVerbTest, OnlyInitDemoAndShowcaseAreTaken) {
    // --showcase without --demo, any other option, and any extra word are all rejected as bad
    // arguments.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"server"},
                                                 {"server", "start"},
                                                 {"server", "init", "--force"},
                                                 {"server", "init", "--showcase"},
                                                 {"server", "init", "--demo", "x"},
                                                 {"server", "init", "--demo", "--showcase", "x"}})
        EXPECT_EQ(Qv(args).status, tools::kBadArguments);
}

}  // namespace
