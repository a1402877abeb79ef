// The demo data: what a user of the demo installation meets.
#include "server/demo/DemoData.h"

#include "platform/core/CodePage.h"
#include "server/demo/DemoCompany.h"
#include "server/demo/DemoMessages.h"
#include "server/demo/TraditionalText.h"
#include "server/module/ProgramRights.h"
#include "server/services/Login.h"
#include "server/services/MessageCatalog.h"
#include "server/services/ServerData.h"
#include "server/services/SystemParameters.h"
#include "server/storage/Utf8Text.h"
#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace servertest {
namespace {

class DemoDataTest : public ServerFixture {
  protected:
    DemoDataTest() {
        // The fixture registers a company of its own; the demo brings its own.
        Write(*system_, "DELETE FROM COMPANIES");
        // Seeding runs after the deletion, so the companies table holds only what the demo data
        // adds.
        server::SeedDemoData(*backend_);
    }

    // Builds the server-data text for PTCI08 and decodes only the value that follows POWER_DATA=,
    // up to the CR LF ending that line.
    server::ProgramRights RightsOf(const char* user) {
        const std::string lines = server::BuildServerData(*system_, user, "PTCI08");
        // 11 is the length of "POWER_DATA=", so at points at the first character of the value.
        const size_t at = lines.find("POWER_DATA=") + 11;
        // The length is the distance from the value's start to the CR LF that ends it.
        return server::ProgramRights::Decode(lines.substr(at, lines.find("\r\n", at) - at));
    }
};

// Each of the four demo users must be accepted by the same check a login runs, for PTCI08 in the
// demo company.
TEST_P(DemoDataTest, EveryDemoUserLogsIntoTheDemoCompany) {
    for (const std::string_view user :
         {server::kDemoAdministrator, server::kDemoViewer, server::kDemoClerk, server::kDemoAgent}) {
        const server::Login login =
            server::CheckLogin(*system_, {"PTCI08", std::string(user), "ZEDuvo65", "ZEDuvo65"});
        EXPECT_EQ(login.result, server::LoginResult::Accepted) << user;
    }
}

TEST_P(DemoDataTest, TheUsersRightsDifferAsDescribed) {
    // QV may add, and edit and delete rows that are not his own.
    const server::ProgramRights all = RightsOf("QV");
    EXPECT_TRUE(all.CanAdd() && all.CanEdit(server::RowOwner::Other) &&
                all.CanDelete(server::RowOwner::Other));
    const server::ProgramRights viewer = RightsOf("VIEWER");
    EXPECT_TRUE(viewer.CanQuery());
    // VIEWER may only query; he may not even change or delete rows of his own.
    EXPECT_FALSE(viewer.CanAdd() || viewer.CanEdit(server::RowOwner::Own) ||
                 viewer.CanDelete(server::RowOwner::Own));
    const server::ProgramRights clerk = RightsOf("CLERK");
    EXPECT_TRUE(clerk.CanAdd() && clerk.CanEdit(server::RowOwner::Other));
    // CLERK may add and edit others' rows but may not delete, not even his own rows.
    EXPECT_FALSE(clerk.CanDelete(server::RowOwner::Own));
    const server::ProgramRights agent = RightsOf("AGENT");
    EXPECT_TRUE(agent.CanAdd() && agent.CanEdit(server::RowOwner::Other) &&
                agent.CanDelete(server::RowOwner::Own));
    // AGENT's deletions stop at his own rows: group rows and other users' rows are refused.
    EXPECT_FALSE(agent.CanDelete(server::RowOwner::Group) || agent.CanDelete(server::RowOwner::Other));
}

TEST_P(DemoDataTest, TheCompanyHasItsParametersAndEveryClassificationKind) {
    const auto parameters = server::GetSysInfo(*system_, "ZEDuvo65");
    std::map<std::string, std::string> values;
    // Row 0 of the array holds the parameter names and row 1 their values; HighBound(2) is the
    // last index along the second dimension.
    for (int i = 0; i <= parameters.HighBound(2); ++i)
        values[server::Utf8Of(parameters.GetElement({0, i}))] = server::Utf8Of(parameters.GetElement({1, i}));
    EXPECT_EQ(values["SYS001"], "1");
    EXPECT_EQ(values["SYS002"], "/");
    EXPECT_EQ(values["SYS088"], "Y");
    EXPECT_EQ(values["SYS151"], "1000");

    const auto company = backend_->OpenCompany("ZEDuvo65");
    std::set<std::string> kinds;
    // Each classification kind is a distinct MR001 value in CMSMR.
    for (const auto& row : Texts(*company, "SELECT DISTINCT MR001 FROM CMSMR")) kinds.insert(row[0]);
    EXPECT_EQ(kinds.size(), 15u);
    // The program's row holds its name in simplified Chinese, English and traditional Chinese.
    EXPECT_EQ(Texts(*company, "SELECT MB002, MB011, MB012 FROM ADMMB WHERE MB001 = 'PTCI08'"),
              (std::vector<std::vector<std::string>>{
                  {"交易对象分类录入作业", "Trading Partner Classification Entry", "交易對象分類錄入作業"}}));
}

TEST_P(DemoDataTest, EveryMessageReadsInThreeLanguages) {
    for (const server::DemoMessage& message : server::DemoMessages()) {
        // A message of kind "*" is looked up as kind "E".
        const std::string kind = message.kind == "*" ? "E" : std::string(message.kind);
        SCOPED_TRACE(kind + " " + std::string(message.code));
        EXPECT_EQ(server::GetMessage(*system_, kind, message.code, "GB"), std::string(message.simplified));
        EXPECT_EQ(server::GetMessage(*system_, kind, message.code, "EN"), std::string(message.english));
        // The BIG5 text is expected as the traditional form converted from the simplified text,
        // not as a second stored string.
        EXPECT_EQ(server::GetMessage(*system_, kind, message.code, "BIG5"),
                  server::TraditionalText(message.simplified));
    }
    // One message is compared with a literal, so the conversion is checked against a value the
    // test does not derive.
    EXPECT_EQ(server::GetMessage(*system_, "E", "000007", "BIG5"), "刪除失敗!");
}

TEST_P(DemoDataTest, ShortNamesFitTheJobsFieldSizes) {
    // The client counts GB bytes: MR002 holds 6, MR003 10, MR004 50.
    const auto gbBytes = [](std::string_view utf8) {
        // Converts UTF-8 to wide text and then to the GB code page, and counts the bytes; a
        // Chinese character takes two bytes, so MR003's 10 bytes hold five.
        return platform::WideToMultiByte(platform::kCodePageGb, platform::Utf8ToWide(utf8))->size();
    };
    for (const server::DemoClassification& row : server::DemoClassifications()) {
        EXPECT_LE(gbBytes(row.code), 6u) << row.code;
        EXPECT_LE(gbBytes(row.shortName), 10u) << row.shortName;
        EXPECT_LE(gbBytes(row.fullName), 50u) << row.fullName;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, DemoDataTest, testing::ValuesIn(AllBackends()), BackendName);

}  // namespace
}  // namespace servertest
