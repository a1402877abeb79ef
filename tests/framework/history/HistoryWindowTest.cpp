// The record history window over the single-table window: what it shows of a record's entries and
// of the deleted records, and that restoring and undeleting go the way of the window's own edit and
// add, refused where a save of the user would be.
#include "framework/data/SingleCD.h"
#include "framework/history/HistoryCF.h"
#include "platform/core/DesignText.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/StringGrid.h"
#include "platform/vcl/UserInput.h"
#include "server/storage/Utf8Text.h"
#include "tests/framework/forms/SingleFormFixture.h"

#include <gtest/gtest.h>

namespace framework::testing {
namespace {

using namespace platform::literals;

// Fixture that opens the record history window from the single-table window and drives it from
// inside its modal loop.
class HistoryWindowTest : public SingleFormTest {
  protected:
    // Installs RunRecordHistory as the hook behind the history command. The destructor clears it
    // so the next test starts without it.
    HistoryWindowTest() { ShowRecordHistory = &RunRecordHistory; }
    ~HistoryWindowTest() override { ShowRecordHistory = nullptr; }

    /// The window opened by the history command; `act` runs inside it.
    void RunHistory(const std::function<void(TfrmHistory&)>& act) {
        // The step is queued before the click because the history window runs modally. The click
        // returns only after the window closes, and the cast throws if another form comes up.
        ui().AddModalStep([act](platform::TCustomForm& form) { act(dynamic_cast<TfrmHistory&>(form)); });
        ASSERT_TRUE(platform::ClickMenuItem(*form_->miHistory));
    }
    static void ClickRow(platform::TStringGrid& grid, int32_t row) {
        const platform::TRect cell = grid.CellRect(0, row);
        // Clicks 2 pixels inside the row's first cell, so the click lands in the cell and not on
        // its border.
        ASSERT_TRUE(platform::ClickControlAt(grid, {cell.Left + 2, cell.Top + 2}));
    }
    /// Saves MR003 of the current record through the window, as the user would.
    void ChangeName(const std::string& name) {
        ASSERT_TRUE(form_->DoEdit());
        F("MR003")->SetAsString(name);
        ASSERT_TRUE(form_->DoSave());
    }
    // "MR001/MR002" of the current record, compared against the expected kind and code.
    std::string Key() const { return F("MR001")->AsString() + "/" + F("MR002")->AsString(); }
};

TEST_F(HistoryWindowTest, TheCommandFollowsTheStateAndTheRightToQuery) {
    Start();
    // The command is enabled only while browsing, with the query flag set and a history hook
    // installed. Each later step removes one of these conditions.
    EXPECT_TRUE(form_->miHistory->Enabled());
    ASSERT_TRUE(form_->DoEdit());
    EXPECT_FALSE(form_->miHistory->Enabled());
    form_->DoCancel(false);
    EXPECT_TRUE(form_->miHistory->Enabled());
    // Clearing only the query flag is enough to disable the command, even in browse mode.
    form_->RunFlags &= ~kRunFlagQuery;
    form_->UpdateActions();
    EXPECT_FALSE(form_->miHistory->Enabled());
    // With every flag back but no hook installed, the command stays disabled.
    ShowRecordHistory = nullptr;
    form_->RunFlags = kAllRunFlags;
    form_->UpdateActions();
    EXPECT_FALSE(form_->miHistory->Enabled());
}

TEST_F(HistoryWindowTest, ARestoredVersionIsSavedOnlyWhenNobodySavedTheRecordMeanwhile) {
    Start();
    const std::string original = F("MR003")->AsString();
    const std::string kind = F("MR001")->AsString();
    const std::string code = F("MR002")->AsString();
    ChangeName("新名"_gb);
    RunHistory([](TfrmHistory& window) {
        // Row 0 is the header, so three rows mean two entries. Row 2 is the older one, whose
        // version holds the original MR003.
        ASSERT_EQ(window.sgEntries->RowCount(), 3);
        EXPECT_FALSE(window.btnRestore->Enabled()) << "the newest entry is the record as it is";
        ClickRow(*window.sgEntries, 2);
        ASSERT_TRUE(window.btnRestore->Enabled());
        platform::ClickControl(*window.btnRestore);
    });
    // Restoring does not save. It leaves the main window editing with the old values, so the
    // normal save checks still apply.
    EXPECT_EQ(form_->EditState, esEdit);
    EXPECT_EQ(F("MR003")->AsString(), original);
    // Another user saves the record before this one does: the restore is refused as any save.
    Execute("UPDATE CMSMR SET MR005 = 'x', FLAG = FLAG + 1 WHERE MR001 = ? AND MR002 = ?",
            {server::WideTextOf(kind), server::WideTextOf(code)});
    EXPECT_FALSE(form_->DoSave());
    // The text Stored returns starts with MR003 before its first '/'. It still holds the name
    // saved by ChangeName.
    EXPECT_EQ(Stored(kind, code).substr(0, Stored(kind, code).find('/')), "新名");
}

TEST_F(HistoryWindowTest, AnUndeleteIsRefusedWhenTheKeyWasTakenAgainMeanwhile) {
    Start();
    const std::string kind = F("MR001")->AsString();
    const std::string code = F("MR002")->AsString();
    ASSERT_TRUE(form_->DoDelete(false));
    RunHistory([&](TfrmHistory& window) {
        ASSERT_TRUE(window.pgHistory->ClickTab(window.tsDeleted));
        // Header plus one deleted record. Its first cell contains the code of the record just
        // deleted.
        ASSERT_EQ(window.sgDeleted->RowCount(), 2);
        EXPECT_NE(window.sgDeleted->Cells(0, 1).find(code), std::string::npos);
        // The key is given to a new record after the list was read.
        Execute("INSERT INTO CMSMR (MR001, MR002, MR003) VALUES (?, ?, 'new')",
                {server::WideTextOf(kind), server::WideTextOf(code)});
        platform::ClickControl(*window.btnUndelete);
        // A refused undelete keeps the window open (mrNone), rereads the list, which now has no
        // entry for the key, and disables the button.
        EXPECT_EQ(window.ModalResult(), platform::mrNone);
        EXPECT_EQ(window.sgDeleted->Cells(0, 1), "") << "the list is read again";
        EXPECT_FALSE(window.btnUndelete->Enabled());
        // Closing with cancel ends the modal loop, so control returns to the test.
        window.SetModalResult(platform::mrCancel);
    });
    EXPECT_EQ(form_->EditState, esBrowse);
    ASSERT_FALSE(DialogTexts().empty());
    // The refusal is shown as a dialog, and the row inserted meanwhile keeps its own MR003 "new".
    EXPECT_NE(DialogTexts().back().find("不能恢复删除"_gb), std::string::npos) << DialogTexts().back();
    EXPECT_EQ(Stored(kind, code).substr(0, 3), "new");
}

TEST_F(HistoryWindowTest, AnUndeletedRecordIsAddedWithItsLastValuesAndSavedAsANewOne) {
    Start();
    const std::string kind = F("MR001")->AsString();
    const std::string code = F("MR002")->AsString();
    const std::string before = Stored(kind, code);
    ASSERT_TRUE(form_->DoDelete(false));
    RunHistory([&](TfrmHistory& window) {
        ASSERT_TRUE(window.pgHistory->ClickTab(window.tsDeleted));
        // Searching by the code narrows the deleted list to this record, so row 1 is the one to
        // undelete.
        window.edSearch->SetText(code);
        platform::ClickControl(*window.btnSearch);
        ASSERT_EQ(window.sgDeleted->RowCount(), 2);
        ASSERT_TRUE(window.btnUndelete->Enabled());
        platform::ClickControl(*window.btnUndelete);
    });
    // Undeleting puts the main window into add mode with the record's old key. Only the following
    // DoSave writes it back as a new row.
    EXPECT_EQ(form_->EditState, esInsert);
    EXPECT_EQ(Key(), kind + "/" + code);
    ASSERT_TRUE(form_->DoSave());
    // Only the MR003 part is compared, cut at the length of the first field of the value stored
    // before the delete.
    EXPECT_EQ(Stored(kind, code).substr(0, before.find('/')), before.substr(0, before.find('/')));
}

}  // namespace
}  // namespace framework::testing
