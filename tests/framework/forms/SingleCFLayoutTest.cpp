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

#include <gtest/gtest.h>

namespace framework::testing {
namespace {

using namespace platform::literals;

class SingleLayoutTest : public SingleFormTest {
  protected:
    void StoreLayout(const std::string& utf8) {
        demo_.ExecuteSystem(
            "INSERT INTO FORM_LAYOUTS (COMPANY_ID, PROGRAM_ID, DOCUMENT) VALUES ('ZEDuvo65', "
            "'PTCI08', ?)",
            {server::WideTextOf(utf8)});
    }
};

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
    EXPECT_EQ(form_->edMR004->Parent(), static_cast<platform::TWinControl*>(form_->pnlFoot));
    EXPECT_TRUE(form_->pnlFoot->Visible());
    EXPECT_NE(form_->RequiredFields.find("MR003"), std::string::npos) << form_->RequiredFields;
    EXPECT_NE(form_->RequiredFields.find("MR004"), std::string::npos) << "the job's own stay";
}

TEST_F(SingleLayoutTest, ALayoutThatCannotBeReadLeavesTheWindowAsDesigned) {
    StoreLayout("<MT_User><Components><Component ID=\"edMR003\"><DisplayLabel>名称</DisplayLabel>");
    Start();
    EXPECT_EQ(form_->edMR003->Caption(), "MR003");
    EXPECT_EQ(form_->edMR004->Parent(), static_cast<platform::TWinControl*>(form_->tbsHead2));
    EXPECT_FALSE(form_->pnlFoot->Visible());
    EXPECT_EQ(form_->RequiredFields, "cdsMain:MR004");
}

TEST_F(SingleLayoutTest, RunModeTenLeavesTheLayoutAlone) {
    StoreLayout(
        "<MT_User><Components><Component ID=\"edMR003\"><Visible>N</Visible></Component>"
        "</Components></MT_User>");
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
