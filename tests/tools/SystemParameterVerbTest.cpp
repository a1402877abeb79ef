// "qvtool sysparam": a company's system parameter read and set in the configured installation, as the
// server then hands it to the client.
#include "tools/SystemParameterVerb.h"

#include "server/schema/StandardBackend.h"
#include "server/services/SystemParameters.h"
#include "server/storage/Backend.h"
#include "server/storage/Database.h"
#include "server/storage/ServerConfig.h"
#include "server/storage/Utf8Text.h"
#include "tests/support/TestEnv.h"
#include "tests/tools/QvRun.h"
#include "tools/DemoInit.h"
#include "tools/QvTool.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

using testsupport::Qv;

class SystemParameterVerbTest : public testing::Test {
  protected:
    SystemParameterVerbTest() {
        std::ostringstream out, err;
        EXPECT_EQ(tools::InitDemo({dir_.file("demo"), false, {}}, out, err), tools::kOk) << err.str();
    }

    /// What the server answers the client for the demo company.
    std::map<std::string, std::string> Parameters() {
        // GetSysInfo answers with a two-row array: row 0 holds the names and row 1 the values. The
        // loop reads the bounds of dimension 2 from the array itself rather than starting at a
        // fixed index.
        const auto backend = server::OpenConfiguredBackend(server::LoadServerConfig());
        const platform::Variant info = server::GetSysInfo(*backend->OpenSystem(), "ZEDuvo65");
        std::map<std::string, std::string> values;
        for (int i = info.LowBound(2); i <= info.HighBound(2); ++i)
            values[server::Utf8Of(info.GetElement({0, i}))] = server::Utf8Of(info.GetElement({1, i}));
        return values;
    }

    testsupport::TempDir dir_;
    testsupport::ScopedEnv registry_{"QVR_REGISTRY", dir_.file("demo/registry.ini")};
};

TEST_F(SystemParameterVerbTest, SetsAndShowsOneParameterOfTheCompany) {
    // The count taken before lets the test tell whether setting a parameter adds a row or
    // overwrites one.
    const size_t before = Parameters().size();
    EXPECT_EQ(Qv({"sysparam", "ZEDuvo65", "SYS088"}).out, "SYS088=Y\n");

    // Names and companies in any letter case reach the one stored row.
    const auto set = Qv({"sysparam", "zeduvo65", "sys088", "N"});
    EXPECT_EQ(set.status, tools::kOk) << set.err;
    EXPECT_EQ(set.out, "SYS088=N\n");
    EXPECT_EQ(Parameters().at("SYS088"), "N");
    // Setting a parameter that exists replaces its value and adds no row.
    EXPECT_EQ(Parameters().size(), before);

    EXPECT_EQ(Qv({"sysparam", "ZEDuvo65", "QVR002", "样板公司"}).out, "QVR002=样板公司\n");
    EXPECT_EQ(Qv({"sysparam", "ZEDuvo65", "SYS999", ""}).out, "SYS999=\n");
    // The empty value is stored as well; between them the two sets add exactly one row.
    EXPECT_EQ(Parameters().size(), before + 1);
}

TEST_F(SystemParameterVerbTest, RefusesWhatItCannotStore) {
    const auto missing = Qv({"sysparam", "ZEDuvo65", "SYS777"});
    EXPECT_EQ(missing.status, tools::kFailed);
    EXPECT_NE(missing.err.find("no system parameter SYS777"), std::string::npos) << missing.err;

    const auto stranger = Qv({"sysparam", "NOBODY", "SYS088", "N"});
    EXPECT_EQ(stranger.status, tools::kFailed);
    EXPECT_NE(stranger.err.find("no company \"NOBODY\""), std::string::npos) << stranger.err;

    // A missing name, a quote, an empty or overlong name, a 256-character value and an extra
    // argument are each refused as bad arguments.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"sysparam", "ZEDuvo65"},
                                               {"sysparam", "ZEDuvo65", "SYS'088", "N"},
                                               {"sysparam", "ZEDuvo65", "", "N"},
                                               {"sysparam", "ZEDuvo65", "SYS0880000000000000000", "N"},
                                               {"sysparam", "ZEDuvo65", "SYS088", std::string(256, 'x')},
                                               {"sysparam", "ZEDuvo65", "SYS088", "N", "Y"}})
        EXPECT_EQ(Qv(args).status, tools::kBadArguments) << testing::PrintToString(args);
    // None of the refused commands changed SYS088, which keeps the Y the demo set.
    EXPECT_EQ(Parameters().at("SYS088"), "Y");
}

// With QVR_REGISTRY pointing at an ini file that was never written there is no installation, so
// even a read fails.
TEST(SystemParameterVerb, NeedsAnInstallation) {
    testsupport::TempDir dir;
    testsupport::ScopedEnv registry("QVR_REGISTRY", dir.file("none.ini"));
    const auto result = Qv({"sysparam", "ZEDuvo65", "SYS088"});
    EXPECT_EQ(result.status, tools::kFailed);
    EXPECT_FALSE(result.err.empty());
}

}  // namespace
