// "qvtool layout": a company's form layout checked, stored, shown and removed in the configured
// installation; a document the window could not read never reaches the server.
#include "tools/LayoutVerb.h"

#include "platform/core/FileIo.h"
#include "server/schema/StandardBackend.h"
#include "server/services/FormLayouts.h"
#include "server/storage/Backend.h"
#include "server/storage/ServerConfig.h"
#include "tests/support/TestEnv.h"
#include "tests/tools/QvRun.h"
#include "tools/DemoInit.h"
#include "tools/QvTool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace {

using ::testing::HasSubstr;
using testsupport::Qv;

constexpr const char* kLayout =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<MT_User CompanyID=\"ZEDuvo65\" ProgID=\"PTCI08\"><Components>"
    "<Component ID=\"edMR003\"><DisplayLabel>名称</DisplayLabel></Component>"
    "</Components><gdHead/></MT_User>\n";

class LayoutVerbTest : public testing::Test {
  protected:
    LayoutVerbTest() {
        std::ostringstream out, err;
        EXPECT_EQ(tools::InitDemo({dir_.file("demo"), false, {}}, out, err), tools::kOk) << err.str();
    }

    std::string File(const std::string& name, const std::string& content) {
        const std::string path = dir_.file(name);
        EXPECT_TRUE(platform::WriteFileAtomically(path, content));
        return path;
    }

    /// What the server answers the window for the demo company's PTCI08.
    static std::string Served() {
        const auto backend = server::OpenConfiguredBackend(server::LoadServerConfig());
        return server::GetFormat(*backend->OpenSystem(), "ZEDuvo65", "PTCI08");
    }

    testsupport::TempDir dir_;
    testsupport::ScopedEnv registry_{"QVR_REGISTRY", dir_.file("demo/registry.ini")};
};

TEST_F(LayoutVerbTest, AStoredLayoutIsWhatTheServerServesAndShows) {
    const std::string file = File("layout.xml", kLayout);
    const auto check = Qv({"layout", "check", file});
    EXPECT_EQ(check.status, tools::kOk) << check.err;
    EXPECT_THAT(check.out, HasSubstr("1 component(s) and 1 grid section(s)"));

    const auto store = Qv({"layout", "store", "zeduvo65", "ptci08", file});
    EXPECT_EQ(store.status, tools::kOk) << store.err;
    EXPECT_EQ(Served(), kLayout);
    EXPECT_EQ(Qv({"layout", "show", "ZEDuvo65", "PTCI08"}).out, std::string(kLayout) + "\n");

    EXPECT_EQ(Qv({"layout", "remove", "ZEDuvo65", "PTCI08"}).status, tools::kOk);
    EXPECT_EQ(Served(), "");
    EXPECT_EQ(Qv({"layout", "show", "ZEDuvo65", "PTCI08"}).status, tools::kFailed);
}

TEST_F(LayoutVerbTest, ADocumentTheWindowCannotReadIsRefusedBeforeItIsStored) {
    ASSERT_EQ(Qv({"layout", "store", "ZEDuvo65", "PTCI08", File("good.xml", kLayout)}).status, tools::kOk);
    for (const std::string& content : {std::string("<MT_User><Components>"), std::string(""),
                                       std::string("<?xml version=\"1.0\"?><a>\xB5\xA5</a>")}) {
        const auto store = Qv({"layout", "store", "ZEDuvo65", "PTCI08", File("bad.xml", content)});
        EXPECT_EQ(store.status, tools::kFailed) << content;
        EXPECT_FALSE(store.err.empty());
        EXPECT_EQ(Served(), kLayout) << "the layout stored before stays";
    }
}

TEST_F(LayoutVerbTest, AGbFileIsStoredAsItsCharacters) {
    const std::string gb =
        "<?xml version=\"1.0\" encoding=\"GB2312\"?><MT_User><Components>"
        "<Component ID=\"edMR003\"><DisplayLabel>\xC3\xFB\xB3\xC6</DisplayLabel>"
        "</Component></Components></MT_User>";
    ASSERT_EQ(Qv({"layout", "store", "ZEDuvo65", "PTCI08", File("gb.xml", gb)}).status, tools::kOk);
    EXPECT_THAT(Served(), HasSubstr("<DisplayLabel>名称</DisplayLabel>"));
}

TEST_F(LayoutVerbTest, CompaniesAndProgramsAreChecked) {
    const std::string file = File("layout.xml", kLayout);
    EXPECT_EQ(Qv({"layout", "store", "NOSUCH", "PTCI08", file}).status, tools::kFailed);
    EXPECT_EQ(Qv({"layout", "store", "ZEDuvo65", "PT'08", file}).status, tools::kBadArguments);
    EXPECT_EQ(Qv({"layout", "store", "ZEDuvo65", "PTCI08"}).status, tools::kBadArguments);
    EXPECT_EQ(Qv({"layout", "check", dir_.file("missing.xml")}).status, tools::kFailed);
}

}  // namespace
