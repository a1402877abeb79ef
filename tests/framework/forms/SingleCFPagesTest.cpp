// The pages of the single-table window: Enter through the fields and the pages to the save, Ctrl+Tab
// and Ctrl+Page Up/Down between the pages, the rights that keep pages closed, and which pages and tabs
// each state offers.
#include "framework/controls/QvrEdit.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/UserInput.h"
#include "tests/framework/forms/SingleFormFixture.h"

#include <gtest/gtest.h>

namespace framework::testing {
namespace {

using platform::PressKey;
using platform::TTabSheet;
using platform::TypeText;

TEST_F(SingleFormTest, EnterLeavesEachPageFromItsLastFieldAndSavesOnTheLastPage) {
    // Start returns the form, so KeepOnAdd is set before F5; with it false, the test expects
    // browsing again after the save.
    Start().KeepOnAdd = false;
    PressKey(platform::VK_F5);
    ASSERT_EQ(form_->ActiveControl(), form_->edMR001);
    PressKey(platform::VK_RETURN);
    // After Enter leaves MR001, the typed P1 becomes the second key, as the Stored("1", "P1")
    // check below shows.
    TypeText("P1");
    PressKey(platform::VK_RETURN);  // the end of the first page
    EXPECT_EQ(form_->pgHead->ActivePage(), form_->tbsHead2);
    ASSERT_EQ(form_->ActiveControl(), form_->mmNote);
    PressKey(platform::VK_RETURN);
    EXPECT_EQ(form_->ActiveControl(), form_->mmNote) << "a memo takes Enter as a line break";
    EXPECT_EQ(form_->mmNote->Text(), "\r\n");
    // Since the memo keeps Enter as a line break, Tab is needed to leave it for the next field.
    PressKey(platform::VK_TAB);
    TypeText("Name");
    PressKey(platform::VK_RETURN);
    EXPECT_EQ(form_->ActiveControl(), form_->edMR004);
    TypeText("Full");
    PressKey(platform::VK_RETURN);  // the last field of the last page

    // The stored text starts with the value typed after the memo, and no dialog appears during the
    // whole sequence.
    EXPECT_EQ(Stored("1", "P1").substr(0, 5), "Name/");
    EXPECT_EQ(form_->EditState, esBrowse);
    EXPECT_TRUE(ui().Dialogs().empty());
}

// fromPage is an index into pgHead's pages; the key is pressed with Ctrl, plus Shift when shift is
// set; toPage is the expected page's name.
struct PageKeyCase {
    const char* name;
    bool editing;
    int fromPage;
    uint16_t key;
    bool shift;
    const char* toPage;
};

class SinglePageKeyTest : public SingleFormTest, public ::testing::WithParamInterface<PageKeyCase> {};

TEST_P(SinglePageKeyTest, CtrlKeysTurnThePagesAndWrapAroundTheDetailPagesWhileEditing) {
    const PageKeyCase& c = GetParam();
    Start();
    if (c.editing) PressKey(platform::VK_F7);
    ASSERT_EQ(form_->EditState, c.editing ? esEdit : esBrowse);
    form_->pgHead->SetActivePage(form_->pgHead->Pages(c.fromPage));
    // Ctrl is held in every case; Shift is added only for the backward Tab.
    platform::TShiftState shift{platform::ssCtrl};
    if (c.shift) shift.Include(platform::ssShift);
    PressKey(c.key, shift);
    ASSERT_NE(form_->pgHead->ActivePage(), nullptr);
    EXPECT_EQ(form_->pgHead->ActivePage()->Name(), c.toPage);
}

// While browsing, Ctrl+PageDown from the second detail page reaches the grid page. While editing,
// the grid page is disabled, so PageDown and PageUp wrap between the two detail pages.
INSTANTIATE_TEST_SUITE_P(
    Keys, SinglePageKeyTest,
    ::testing::Values(PageKeyCase{"BrowsingPageDownReachesTheGrid", false, 1, platform::VK_NEXT, false, "tbsBrowse"},
                      PageKeyCase{"EditingPageDownWrapsToTheFirst", true, 1, platform::VK_NEXT, false, "tbsHead1"},
                      PageKeyCase{"EditingPageUpWrapsToTheLastDetail", true, 0, platform::VK_PRIOR, false, "tbsHead2"},
                      PageKeyCase{"EditingTabGoesOn", true, 0, platform::VK_TAB, false, "tbsHead2"},
                      PageKeyCase{"EditingShiftTabGoesBack", true, 1, platform::VK_TAB, true, "tbsHead1"}),
    [](const auto& info) { return std::string(info.param.name); });

class SinglePageRightTest : public SingleFormTest, public ::testing::WithParamInterface<bool> {};

// With right 16 included, the tab click still returns true, but the active page goes back to
// tbsHead1.
TEST_P(SinglePageRightTest, APageTheRightsCloseTurnsBackToThePreviousOne) {
    const bool blocked = GetParam();
    Start();
    if (blocked) form_->Rights.Include(16);
    ASSERT_EQ(form_->pgHead->ActivePage(), form_->tbsHead1);
    EXPECT_TRUE(form_->pgHead->ClickTab(form_->tbsHead2));
    EXPECT_EQ(form_->pgHead->ActivePage(), blocked ? form_->tbsHead1 : form_->tbsHead2);
}

// Runs once without the blocking right (false) and once with it (true).
INSTANTIATE_TEST_SUITE_P(Right16, SinglePageRightTest, ::testing::Bool());

struct PageStateCase {
    const char* name;
    uint16_t command;  ///< 0: browsing
    // False removes right 1, which keeps tbsHead2 disabled while editing.
    bool secondPageRight;
    bool head1Enabled;
    bool head2Enabled;
    bool browseEnabled;
};

class SinglePageStateTest : public SingleFormTest, public ::testing::WithParamInterface<PageStateCase> {};

// While browsing, only the grid page is enabled and shown. F7 and F5 enable the detail pages the
// rights allow and hide the grid tab. The tbsUDF tab stays hidden in every case.
TEST_P(SinglePageStateTest, EditingOpensTheDetailPagesTheRightsAllowAndHidesTheGrid) {
    const PageStateCase& c = GetParam();
    Start();
    if (!c.secondPageRight) form_->Rights.Exclude(1);
    if (c.command) PressKey(c.command);
    EXPECT_EQ(form_->tbsHead1->Enabled(), c.head1Enabled);
    EXPECT_EQ(form_->tbsHead2->Enabled(), c.head2Enabled);
    EXPECT_EQ(form_->tbsBrowse->Enabled(), c.browseEnabled);
    EXPECT_EQ(form_->tbsBrowse->TabVisible(), c.browseEnabled);
    EXPECT_FALSE(form_->tbsUDF->TabVisible());
}

INSTANTIATE_TEST_SUITE_P(
    States, SinglePageStateTest,
    ::testing::Values(PageStateCase{"Browse", 0, true, false, false, true},
                      PageStateCase{"Edit", platform::VK_F7, true, true, true, false},
                      PageStateCase{"EditWithoutPage1", platform::VK_F7, false, true, false, false},
                      PageStateCase{"Insert", platform::VK_F5, true, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace framework::testing
