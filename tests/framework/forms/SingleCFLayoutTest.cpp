// The company's layout of the single-table window: read from the server when the window shows,
// applied to its controls, its grid and its required fields; a layout that cannot be read leaves the
// window as designed.
#include "framework/controls/FDBGrid.h"
#include "framework/controls/QvrEdit.h"
#include "platform/core/DesignText.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/Panel.h"
#include "server/storage/Utf8Text.h"
#include "tests/framework/forms/SingleFormFixture.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace framework::testing {
namespace {

using namespace platform::literals;

class SingleLayoutTest : public SingleFormTest {
  protected:
    // Inserts the layout document for the company and PTCI08 into the system's FORM_LAYOUTS table,
    // as a bound parameter. It must run before Start, because the layout is read when the window
    // shows.
    void StoreLayout(const std::string& utf8) {
        demo_.ExecuteSystem(
            "INSERT INTO FORM_LAYOUTS (COMPANY_ID, PROGRAM_ID, DOCUMENT) VALUES ('ZEDuvo65', "
            "'PTCI08', ?)",
            {server::WideTextOf(utf8)});
    }
};

// One document sets the caption, an edit's label and required flag, moves an edit to the Tail
// panel, and sets the grid's column title for MR003.
TEST_F(SingleLayoutTest, TheCompanysLayoutShapesTheWindowWhenItShows) {
    StoreLayout(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><MT_User CompanyID=\"ZEDuvo65\" ProgID=\"PTCI08\">"
        "<Components>"
        "<Component ID=\"frmSingleTest\"><Caption>分类</Caption></Component>"
        "<Component ID=\"edMR003\"><DisplayLabel>名称</DisplayLabel><Required>-1</Required></Component>"
        "<Component ID=\"edMR004\"><Parent>Tail</Parent><Top>4</Top></Component>"
        "</Components>"
        "<gdHead><Field ID=\"MR003\"><DisplayLabel>名称</DisplayLabel></Field></gdHead>"
        "</MT_User>");
    Start();
    EXPECT_EQ(form_->Caption(), "分类"_gb);
    EXPECT_EQ(form_->edMR003->Caption(), "名称"_gb);
    EXPECT_EQ(F("MR003")->DisplayLabel(), "名称"_gb) << "the grid's column title";
    // Parent Tail puts edMR004 on pnlFoot, and the panel becomes visible, which it is not as
    // designed.
    EXPECT_EQ(form_->edMR004->Parent(), static_cast<platform::TWinControl*>(form_->pnlFoot));
    EXPECT_TRUE(form_->pnlFoot->Visible());
    // Required -1 adds MR003 to RequiredFields, while MR004, the only required field as designed,
    // stays in it.
    EXPECT_NE(form_->RequiredFields.find("MR003"), std::string::npos) << form_->RequiredFields;
    EXPECT_NE(form_->RequiredFields.find("MR004"), std::string::npos) << "the job's own stay";
}

TEST_F(SingleLayoutTest, ALayoutThatCannotBeReadLeavesTheWindowAsDesigned) {
    // The document breaks off without closing tags, so nothing in it is applied, not even the
    // label that comes before the break.
    StoreLayout("<MT_User><Components><Component ID=\"edMR003\"><DisplayLabel>名称</DisplayLabel>");
    Start();
    EXPECT_EQ(form_->edMR003->Caption(), "MR003");
    EXPECT_EQ(form_->edMR004->Parent(), static_cast<platform::TWinControl*>(form_->tbsHead2));
    EXPECT_FALSE(form_->pnlFoot->Visible());
    // The designed values: caption "MR003", edMR004 on tbsHead2, pnlFoot hidden, and only
    // cdsMain:MR004 required.
    EXPECT_EQ(form_->RequiredFields, "cdsMain:MR004");
}

// Each impossible setting is skipped on its own, while the other settings of the same component
// still apply.
TEST_F(SingleLayoutTest, AStoredLayoutWithImpossibleSettingsStillOpensTheWindow) {
    // Stored behind the administrator's tool, which would refuse it.
    StoreLayout(
        "<MT_User CompanyID=\"ZEDuvo65\" ProgID=\"PTCI08\"><Components>"
        "<Component ID=\"edMR003\"><Top>abc</Top><DisplayLabel>名称</DisplayLabel></Component>"
        "<Component ID=\"pnlHead\"><Parent>Header</Parent></Component>"
        "<Component ID=\"edMR004\"><Name>edMR003</Name><Parent>Tail</Parent><Top>4</Top></Component>"
        "</Components>"
        "<gdHead><Field ID=\"MR003\"><Index>x</Index><DisplayLabel>名称</DisplayLabel></Field></gdHead>"
        "</MT_User>");
    Start();
    ASSERT_TRUE(form_->Visible());
    EXPECT_EQ(form_->edMR003->Caption(), "名称"_gb);
    // Top "abc" is skipped, so the designed 10 stays, yet the label of the same component is
    // applied.
    EXPECT_EQ(form_->edMR003->Top(), 10) << "as designed";
    EXPECT_EQ(form_->pnlHead->Parent(), static_cast<platform::TWinControl*>(form_));
    // The rename to a name already in use is skipped, while Parent and Top of the same component
    // still apply.
    EXPECT_EQ(form_->edMR004->Name(), "edMR004");
    EXPECT_EQ(form_->edMR004->Parent(), static_cast<platform::TWinControl*>(form_->pnlFoot));
    EXPECT_EQ(form_->edMR004->Top(), 4);
    EXPECT_EQ(F("MR003")->DisplayLabel(), "名称"_gb);

    std::string log;
    // Collects every Alert_PTCI08_ file in the client's Log folder; a file that cannot be read
    // adds an empty string.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.file("demo/client/Log")))
        if (entry.path().filename().string().starts_with("Alert_PTCI08_"))
            log += testsupport::readFile(entry.path().string()).value_or("");
    // Each skipped setting must appear exactly once: the second find, starting after the first
    // hit, must fail.
    for (const char* skipped : {"Component \"edMR003\" <Top> skipped: \"abc\" is not an integer",
                                "Component \"pnlHead\" <Parent> skipped:",
                                "Component \"edMR004\" <Name> skipped: another component is named",
                                "gdHead Field \"MR003\" <Index> skipped: \"x\" is not an integer"}) {
        const size_t at = log.find(skipped);
        EXPECT_NE(at, std::string::npos) << skipped << "\n" << log;
        EXPECT_EQ(log.find(skipped, at + 1), std::string::npos) << "one entry per step: " << skipped;
    }
    // Four lines in all, one per skipped setting, so the settings that were applied write nothing
    // to the log.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 4) << log;
}

TEST_F(SingleLayoutTest, RunModeTenLeavesTheLayoutAlone) {
    StoreLayout(
        "<MT_User><Components><Component ID=\"edMR003\"><Visible>N</Visible></Component>"
        "</Components></MT_User>");
    // In run mode 10 the stored layout is not applied, so Visible N leaves edMR003 visible.
    Start([](TfrmSingleTest& form) { form.RunMode = 10; });
    EXPECT_TRUE(form_->edMR003->Visible());
}

TEST_F(SingleLayoutTest, UserDefinedEditsHintTheLookupTheLayoutSetsUpOrThePhrases) {
    StoreLayout(
        "<MT_User><Components>"
        "<Component ID=\"edUDF01\"><DataSource>INVMB</DataSource></Component>"
        "<Component ID=\"edUDF51\"><DataSource>Custom</DataSource></Component>"
        "</Components></MT_User>");
    Start();
    // The DataSource INVMB gives edUDF01 the hint of a lookup, and Custom gives edUDF51 the hint
    // of the phrases; the control's own Hint is the same text after "[F2]".
    const std::pair<const char*, std::string> hints[] = {{"edUDF01", "自定义项1查询"_gb},
                                                         {"edUDF51", "常用语查询"_gb}};
    for (const auto& [name, hint] : hints) {
        const auto* edit = static_cast<TQvBtnDBEdit*>(form_->FindComponent(name));
        EXPECT_EQ(edit->ButtonHint(), hint) << name;
        EXPECT_EQ(edit->Hint(), "[F2]" + hint) << name;
    }
    EXPECT_TRUE(static_cast<TQvBtnDBEdit*>(form_->FindComponent("edUDF02"))->ButtonHint().empty())
        << "the table has no UDF02";
}

}  // namespace
}  // namespace framework::testing
