// Who may do what in the base form: the user's permission text, the shell's run flags, the server's
// per-component overrides, rights that follow each record's creator, and paging through the rows.
#include "framework/controls/QvrEdit.h"
#include "platform/core/DesignText.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StatusBar.h"
#include "platform/vcl/ToolBar.h"
#include "platform/vcl/UserInput.h"
#include "tests/framework/forms/FormFixture.h"

#include <gtest/gtest.h>

namespace framework::testing {
namespace {

using namespace platform::literals;

// The five tool-bar commands in the order add, query, edit, delete, print; each brace list in the
// cases below follows this order.
struct Commands {
    bool add, query, edit, remove, print;
};

// Reads each flag from its tool-bar button in Commands' order, so a case's {add, query, edit,
// delete, print} lines up with btnAdd through btnPrint.
Commands EnabledCommands(const TfrmBase& form) {
    return {form.btnAdd->Enabled(), form.btnQuery->Enabled(), form.btnEdit->Enabled(),
            form.btnDelete->Enabled(), form.btnPrint->Enabled()};
}

// Checks each command on its own line so a failure names the command that differs. Only add, edit
// and delete have a menu item checked against the same expectation; query and print are checked on
// the tool bar alone.
void ExpectCommands(const TfrmBase& form, const Commands& expected) {
    const Commands actual = EnabledCommands(form);
    EXPECT_EQ(actual.add, expected.add) << "add";
    EXPECT_EQ(actual.query, expected.query) << "query";
    EXPECT_EQ(actual.edit, expected.edit) << "edit";
    EXPECT_EQ(actual.remove, expected.remove) << "delete";
    EXPECT_EQ(actual.print, expected.print) << "print";
    // The menu follows the tool bar.
    EXPECT_EQ(form.miAdd->Enabled(), expected.add);
    EXPECT_EQ(form.miEdit->Enabled(), expected.edit);
    EXPECT_EQ(form.miDelete->Enabled(), expected.remove);
}

// Seeds two rows created by QV in group ADMIN before any test calls Start. Edit, delete and print
// then have a current row when the form opens.
class BaseFormRightsTest : public FormTest {
  protected:
    BaseFormRightsTest() {
        AddRow("1", "A1", "QV", "ADMIN");
        AddRow("1", "A2", "QV", "ADMIN");
    }
};

// name becomes the gtest parameter name, user is the login passed to Start, and expected is the
// command state read right after opening.
struct PermissionCase {
    const char* name;
    const char* user;
    Commands expected;
};

class PermissionTest : public BaseFormRightsTest, public ::testing::WithParamInterface<PermissionCase> {};

// Nothing happens between Start and the check. The permission text must already be applied by the
// time the form has opened.
TEST_P(PermissionTest, CommandsFollowThePermissionText) {
    Start(GetParam().user);
    ExpectCommands(form(), GetParam().expected);
}

// The demo's users: every right; browse, query and print only; everything but delete.
INSTANTIATE_TEST_SUITE_P(
    Users, PermissionTest,
    ::testing::Values(PermissionCase{"AllRights", "QV", {true, true, true, true, true}},
                      PermissionCase{"BrowseOnly", "VIEWER", {false, true, false, false, true}},
                      PermissionCase{"NoDelete", "CLERK", {true, true, true, false, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// cleared is a mask of run-flag bits removed from the form's RunFlags after start.
struct RunFlagCase {
    const char* name;
    uint16_t cleared;
    Commands expected;
};

class RunFlagTest : public BaseFormRightsTest, public ::testing::WithParamInterface<RunFlagCase> {};

// Starts as QV, whose permission case enables every command, so only the cleared bits can switch
// commands off. For EditAndDelete, the inverted mask kRunFlagEdit|kRunFlagDelete is ANDed in and
// only add, query and print stay on. UpdateActions recomputes the commands from the changed flags
// before they are read.
TEST_P(RunFlagTest, TheShellCanTakePermissionsAway) {
    Start("QV");
    form().RunFlags &= static_cast<uint16_t>(~GetParam().cleared);
    form().UpdateActions();
    ExpectCommands(form(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, RunFlagTest,
    ::testing::Values(
        RunFlagCase{"Add", kRunFlagAdd, {false, true, true, true, true}},
        RunFlagCase{"EditAndDelete", kRunFlagEdit | kRunFlagDelete, {true, true, false, false, true}},
        RunFlagCase{"QueryAndPrint", kRunFlagQuery | kRunFlagPrint, {true, false, true, true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// The table is emptied before start. Add and query stay on, while edit, delete, print and
// first-row navigation are off. Status panel 3 shows a bare "0" instead of a position over a
// total.
TEST_F(BaseFormRightsTest, WithoutRowsNothingActsOnARow) {
    Execute("DELETE FROM CMSMR");
    Start("QV");
    ExpectCommands(form(), {true, true, false, false, false});
    EXPECT_FALSE(form().btnFirst->Enabled());
    EXPECT_EQ(form().Status->Panels()->Items(3)->Text(), "0");
}

// The third SetPermission argument holds per-component overrides as name=Y/N pairs split by
// semicolons. The pair with an empty name and the one naming no component sit among the others and
// must not stop them from applying. btnDelete=N wins over QV's delete right, while btnEdit has no
// override and stays on.
TEST_F(BaseFormRightsTest, ServerOverridesWinOverRightsAndState) {
    SetPermission("QV", "PTCI08,Y,N,YYYYYYYYYYYY,YYYYYYY,YYYYYYY", "btnDelete=N;=Y;miAdd=Y;noSuchThing=Y");
    Start("QV");
    EXPECT_FALSE(form().btnDelete->Enabled());
    EXPECT_TRUE(form().btnEdit->Enabled());

    // F5 enters insert, where btnAdd is off. The miAdd=Y override keeps the menu item on in that
    // state, so overrides also win over the editing state.
    platform::PressKey(platform::VK_F5);
    ASSERT_EQ(form().EditState, esInsert);
    EXPECT_TRUE(form().miAdd->Enabled());
    EXPECT_FALSE(form().btnAdd->Enabled());
}

// Each row is checked in turn and miNext steps to the next one. The rows are CLERK's own row,
// MATE's row in CLERK's group SALES, QV's row in ADMIN, and a row whose creator and group are both
// empty.
TEST_F(BaseFormRightsTest, RightsFollowTheRecordsCreator) {
    // Own rows: edit and delete; the group's: edit only; others': neither.
    SetPermission("CLERK", "PTCI08,N,Y,YYYYYYYYYYYY,NYNNNNN,NNNNNNN");
    Execute("DELETE FROM CMSMR");
    AddRow("1", "A1", "CLERK", "SALES");
    AddRow("1", "A2", "MATE", "SALES");
    AddRow("1", "A3", "QV", "ADMIN");
    AddRow("1", "A4", "", "");
    Start("CLERK");

    struct Expected {
        bool edit, remove;
    };
    // The expectations follow the insertion order A1 to A4. The fourth row, with no creator,
    // allows both edit and delete, like an own row. Each failure message carries the row's MR002
    // code.
    for (const Expected expected :
         {Expected{true, true}, Expected{true, false}, Expected{false, false}, Expected{true, true}}) {
        const std::string row = form().dm()->cdsMain->FieldByName("MR002")->AsString();
        EXPECT_EQ(form().CanEdit, expected.edit) << row;
        EXPECT_EQ(form().CanDelete, expected.remove) << row;
        EXPECT_EQ(form().btnEdit->Enabled(), expected.edit) << row;
        EXPECT_EQ(form().btnDelete->Enabled(), expected.remove) << row;
        platform::ClickMenuItem(*form().miNext);
    }
}

// Judging by the expectations, MR003 belongs to group A and MR004 and MR005 to group B. A
// read-only field also makes its edit read-only and takes it out of the tab order. MR002, outside
// both groups, stays writable.
TEST_F(BaseFormRightsTest, FieldGroupsFollowTheirRights) {
    // Group A read-only ("R"), group B neither visible nor read-only ("N").
    SetPermission("QV", "PTCI08,N,N,YYYYYYRNYNNN,NNNNNNN,NNNNNNN");
    Start("QV");
    const platform::TDataSet& rows = *form().dm()->cdsMain;
    EXPECT_TRUE(rows.FieldByName("MR003")->ReadOnly());
    EXPECT_TRUE(form().edMR003->ReadOnly());
    EXPECT_FALSE(form().edMR003->TabStop());
    EXPECT_FALSE(rows.FieldByName("MR004")->Visible());
    EXPECT_FALSE(rows.FieldByName("MR005")->Visible());
    EXPECT_FALSE(rows.FieldByName("MR002")->ReadOnly());
    EXPECT_TRUE(form().edMR002->Enabled());
}

// 45 rows are more than the first fetch brings in, which the assert on packet checks. The first
// Last stays inside the loaded rows and the counter shows position over the full total. For
// example, with a packet of 20 it would show "20/45". Only the second Last brings in the rest,
// giving 45 rows.
TEST_F(BaseFormRightsTest, LastTwiceFetchesTheNextPacket) {
    Execute("DELETE FROM CMSMR");
    for (int i = 0; i < 45; ++i) AddRow("1", "N" + std::to_string(100 + i), "QV", "ADMIN");
    Start("QV");
    platform::TClientDataSet& rows = *form().dm()->cdsMain;
    const int packet = rows.RecordCount();
    ASSERT_LT(packet, 45);

    ASSERT_TRUE(platform::ClickMenuItem(*form().miLast));
    EXPECT_EQ(rows.RecordCount(), packet);
    EXPECT_EQ(form().Status->Panels()->Items(3)->Text(), std::to_string(packet) + "/45");
    ASSERT_TRUE(platform::ClickMenuItem(*form().miLast));
    EXPECT_EQ(rows.RecordCount(), 45);
}

// CREATOR is hidden at start. Checking miManager shows it. miToolBar hides the tool bar.
TEST_F(BaseFormRightsTest, ManageFieldsShowsTheAuditColumns) {
    Start("QV");
    const platform::TField* creator = form().dm()->cdsMain->FieldByName("CREATOR");
    EXPECT_FALSE(creator->Visible());
    ASSERT_TRUE(platform::ClickMenuItem(*form().miManager));
    EXPECT_TRUE(form().miManager->Checked());
    EXPECT_TRUE(creator->Visible());
    ASSERT_TRUE(platform::ClickMenuItem(*form().miToolBar));
    EXPECT_FALSE(form().ToolBar1->Visible());
}

}  // namespace
}  // namespace framework::testing
