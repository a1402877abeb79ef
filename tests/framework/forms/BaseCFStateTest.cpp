// The base form's editing states driven as a user drives them: F5 adds, F7 edits, F8 deletes after a
// confirmation, Esc cancels (asking when something changed) or closes, and closing asks to save.
#include "framework/controls/QvrEdit.h"
#include "framework/data/DataModuleHost.h"
#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"
#include "platform/db/SocketConnection.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StatusBar.h"
#include "platform/vcl/ToolBar.h"
#include "platform/vcl/UserInput.h"
#include "tests/framework/forms/FormFixture.h"

#include <gtest/gtest.h>

namespace framework::testing {
namespace {

using namespace platform::literals;
using platform::PressKey;

// Three rows, two under MR001 "1" and one under "2". The constructor calls Start, so every test
// begins browsing row 1 of 3.
class BaseFormStateTest : public FormTest {
  protected:
    BaseFormStateTest() {
        AddRow("1", "A1", "QV", "ADMIN");
        AddRow("1", "A2", "QV", "ADMIN");
        AddRow("2", "B1", "QV", "ADMIN");
        Start();
    }

    platform::TClientDataSet& main() { return *form().dm()->cdsMain; }
    // Status panel 0 names the editing state.
    std::string StateText() { return form().Status->Panels()->Items(0)->Text(); }
    /// The counter once the loop has run (a new row's empty query is counted then).
    std::string Counter() {
        platform::Application().ProcessMessages();
        return form().Status->Panels()->Items(3)->Text();
    }
    void Type(TQvDBEdit* edit, const std::string& text) {
        edit->SetFocus();
        platform::TypeText(text);
        // Leaving the edit writes its text into the field.
        PressKey(platform::VK_TAB);
    }
};

// Panel 3 shows position over total and moves to "2/3" after miNext. The caption is the broker's
// program name followed by the company name in brackets.
TEST_F(BaseFormStateTest, StartsBrowsingTheRowsWithACounter) {
    EXPECT_EQ(form().EditState, esBrowse);
    EXPECT_EQ(StateText(), "浏览"_gb);
    EXPECT_EQ(Counter(), "1/3");
    EXPECT_EQ(form().Status->Panels()->Items(4)->Text(), "127.0.0.1 - 211");
    EXPECT_EQ(form().Caption(), form().Broker->ProgramName() + "[" + "演示公司"_gb + "]");
    ASSERT_TRUE(platform::ClickMenuItem(*form().miNext));
    EXPECT_EQ(Counter(), "2/3");
}

// The new row starts with MR001 "1". Every command, navigation and the exit menu item are off
// while inserting, so the insert must be saved or cancelled first.
TEST_F(BaseFormStateTest, F5StartsANewRowWithItsDefaults) {
    PressKey(platform::VK_F5);
    EXPECT_EQ(form().EditState, esInsert);
    EXPECT_EQ(main().State(), platform::dsInsert);
    EXPECT_EQ(main().FieldByName("MR001")->AsString(), "1");
    EXPECT_EQ(StateText(), "新增"_gb);
    EXPECT_EQ(Counter(), "1/1") << "the new row is the one shown";
    for (const platform::TToolButton* command : {form().btnAdd, form().btnEdit, form().btnDelete, form().btnNext})
        EXPECT_FALSE(command->Enabled()) << command->Name();
    EXPECT_FALSE(form().miExit->Enabled());
}

// Stored reads MR003 from the server by the key MR001/MR002, so this checks the saved data rather
// than the dataset. After the save the counter shows "1/1" and adding is allowed again.
TEST_F(BaseFormStateTest, SavedNewRowReachesTheServerAndBrowsingResumes) {
    PressKey(platform::VK_F5);
    Type(form().edMR002, "C1");
    Type(form().edMR003, "North");
    ASSERT_TRUE(form().DoSave());
    EXPECT_EQ(Stored("1", "C1"), "North");
    EXPECT_EQ(form().EditState, esBrowse);
    EXPECT_EQ(StateText(), "浏览"_gb);
    EXPECT_EQ(Counter(), "1/1");
    EXPECT_TRUE(form().btnAdd->Enabled());
}

// With nothing typed, Esc cancels the insert without a dialog. The form stays open, because Esc
// only closes while browsing.
TEST_F(BaseFormStateTest, EscOnAnUntouchedNewRowCancelsWithoutAsking) {
    PressKey(platform::VK_F5);
    PressKey(platform::VK_ESCAPE);
    EXPECT_EQ(form().EditState, esBrowse);
    EXPECT_EQ(main().State(), platform::dsBrowse);
    EXPECT_TRUE(ui().Dialogs().empty());
    EXPECT_TRUE(form().Visible());
}

TEST_F(BaseFormStateTest, EscOnAChangedNewRowAsksBeforeDiscarding) {
    PressKey(platform::VK_F5);
    Type(form().edMR002, "C1");

    AnswerNext(platform::mrCancel);
    PressKey(platform::VK_ESCAPE);
    ASSERT_EQ(DialogTexts().size(), 1u);
    EXPECT_NE(DialogTexts()[0].find("确定放弃新增吗"_gb), std::string::npos);
    EXPECT_EQ(form().EditState, esInsert);
    EXPECT_EQ(main().FieldByName("MR002")->AsString(), "C1");

    AnswerNext(platform::mrOk);
    PressKey(platform::VK_ESCAPE);
    EXPECT_EQ(form().EditState, esBrowse);
    EXPECT_EQ(Stored("1", "C1"), "<none>");
}

// After the confirmed Esc, MR003 goes back to its stored value "name A1".
TEST_F(BaseFormStateTest, F7EditsAndEscDiscardsTheChangeAfterAsking) {
    PressKey(platform::VK_F7);
    EXPECT_EQ(form().EditState, esEdit);
    EXPECT_EQ(StateText(), "更改"_gb);
    EXPECT_EQ(main().State(), platform::dsEdit);
    Type(form().edMR003, "X");

    AnswerNext(platform::mrOk);
    PressKey(platform::VK_ESCAPE);
    ASSERT_EQ(DialogTexts().size(), 1u);
    EXPECT_NE(DialogTexts()[0].find("确定放弃修改吗"_gb), std::string::npos);
    EXPECT_EQ(form().EditState, esBrowse);
    EXPECT_EQ(main().FieldByName("MR003")->AsString(), "name A1");
}

// A Cancel reply leaves the row on the server and in the dataset. An Ok reply removes it from
// both, taking the count from 3 to 2. Each F8 showed the same prompt.
TEST_F(BaseFormStateTest, F8DeletesOnlyAfterConfirmation) {
    AnswerNext(platform::mrCancel);
    PressKey(platform::VK_F8);
    EXPECT_EQ(Stored("1", "A1"), "name A1");
    EXPECT_EQ(main().RecordCount(), 3);

    AnswerNext(platform::mrOk);
    PressKey(platform::VK_F8);
    EXPECT_EQ(Stored("1", "A1"), "<none>");
    EXPECT_EQ(main().RecordCount(), 2);
    EXPECT_EQ(form().EditState, esBrowse);
    ASSERT_EQ(DialogTexts().size(), 2u);
    for (const std::string& text : DialogTexts()) EXPECT_NE(text.find("确定要删除此笔资料吗?"_gb), std::string::npos);
}

// The form is rebuilt after SetPermission so it starts under the new text. The delete fails and
// DoDelete returns false. A2 is restored with no pending updates and the cursor stays on it at
// "2/3". The last dialog reports the failure.
TEST_F(BaseFormStateTest, DeleteTheServerRefusesBringsTheRowBack) {
    // The server keeps the rights of its own login: without the delete right it refuses the delete.
    SetPermission("QV", "PTCI08,N,N,YYNNNYYYYNNN,NNNNNNN,NNNNNNN");
    platform::Free(form_);
    form_ = nullptr;
    Start();
    ASSERT_TRUE(platform::ClickMenuItem(*form().miNext));

    EXPECT_FALSE(form().DoDelete(false));
    EXPECT_EQ(main().RecordCount(), 3);
    EXPECT_FALSE(main().UpdatesPending());
    EXPECT_EQ(Stored("1", "A2"), "name A2");
    // The user is on the row that came back, not on the one after it.
    EXPECT_EQ(main().FieldByName("MR002")->AsString(), "A2");
    EXPECT_EQ(Counter(), "2/3");
    const auto texts = DialogTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts.back().find("删除失败"_gb), std::string::npos);
}

// In browse state Esc closes the form without any dialog.
TEST_F(BaseFormStateTest, EscWhileBrowsingClosesTheForm) {
    PressKey(platform::VK_ESCAPE);
    EXPECT_FALSE(form().Visible());
    EXPECT_TRUE(ui().Dialogs().empty());
}

// MR003 is left empty. Focus is first put on edMR001 so that the move to edMR003 shows the failed
// save chose that edit. The message starts with the field name, the insert stays open, and nothing
// reaches the server.
TEST_F(BaseFormStateTest, MissingRequiredFieldStopsTheSaveAndFocusesItsEdit) {
    PressKey(platform::VK_F5);
    Type(form().edMR002, "C1");
    form().edMR001->SetFocus();

    EXPECT_THROW(form().DoSave(), platform::EAbort);
    ASSERT_EQ(DialogTexts().size(), 1u);
    EXPECT_EQ(DialogTexts()[0].substr(0, 5), "MR003");
    EXPECT_EQ(form().ActiveControl(), form().edMR003);
    EXPECT_EQ(form().EditState, esInsert);
    EXPECT_EQ(main().State(), platform::dsInsert);
    EXPECT_EQ(Stored("1", "C1"), "<none>");
}

// startKey picks add or edit. answer replies to the save question. closes says whether the form
// hides. storedAfter is the server's MR003 for the row involved.
struct CloseCase {
    const char* name;
    uint16_t startKey;             // F5 adds, F7 edits
    platform::TModalResult answer;  // to the save question
    bool closes;
    const char* storedAfter;       // MR003 of row 1/A1 (edit) or 1/C1 (add) afterwards
};

class BaseFormCloseTest : public BaseFormStateTest, public ::testing::WithParamInterface<CloseCase> {};

// When adding, MR002 is typed first so the row has its key, then MR003 becomes "Changed". Yes
// saves and closes, No discards and closes, and Cancel keeps the form open with nothing saved. The
// question's text differs between add and edit.
TEST_P(BaseFormCloseTest, ClosingAsksToSave) {
    const CloseCase& c = GetParam();
    const bool adding = c.startKey == platform::VK_F5;
    PressKey(c.startKey);
    if (adding) Type(form().edMR002, "C1");
    Type(form().edMR003, "Changed");

    AnswerNext(c.answer);
    form().Close();
    ASSERT_EQ(ui().Dialogs().size(), 1u);
    EXPECT_NE(DialogTexts()[0].find(adding ? "新增的资料尚未保存，是否保存?"_gb : "修改的资料尚未保存，是否保存?"_gb),
              std::string::npos);
    EXPECT_EQ(form().Visible(), !c.closes);
    EXPECT_EQ(Stored("1", adding ? "C1" : "A1"), c.storedAfter);
    if (c.closes) {
        EXPECT_EQ(form().EditState, esBrowse);
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, BaseFormCloseTest,
    ::testing::Values(CloseCase{"InsertYes", platform::VK_F5, platform::mrYes, true, "Changed"},
                      CloseCase{"InsertNo", platform::VK_F5, platform::mrNo, true, "<none>"},
                      CloseCase{"InsertCancel", platform::VK_F5, platform::mrCancel, false, "<none>"},
                      CloseCase{"EditYes", platform::VK_F7, platform::mrYes, true, "Changed"},
                      CloseCase{"EditNo", platform::VK_F7, platform::mrNo, true, "name A1"},
                      CloseCase{"EditCancel", platform::VK_F7, platform::mrCancel, false, "name A1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Closing while browsing asks nothing and disconnects both the main connection and scLookUpData.
TEST_F(BaseFormStateTest, ClosingWhileBrowsingAsksNothingAndDisconnects) {
    ASSERT_TRUE(form().dm()->MIDAS->Connected());
    form().Close();
    EXPECT_FALSE(form().Visible());
    EXPECT_TRUE(ui().Dialogs().empty());
    EXPECT_FALSE(form().dm()->MIDAS->Connected());
    EXPECT_FALSE(form().dm()->scLookUpData->Connected());
}

}  // namespace
}  // namespace framework::testing
