/*
 * Tests containers and layout on the shared test form: page control tabs and events, toolbar
 * buttons, status panels, alignment, anchors, the splitter, and font and hint inheritance. The
 * fixture logs the page control's OnChanging and OnChange with the active page's name, and
 * allowChange decides whether OnChanging lets the change go ahead. It shows the form and then
 * clears the form's own log, so each test starts with both logs empty.
 */
#include <gtest/gtest.h>

#include "platform/vcl/Font.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/Splitter.h"
#include "platform/vcl/UserInput.h"
#include "tests/platform/vcl/Headless.h"
#include "tests/platform/vcl/TestForm.h"

using namespace platform;
using namespace testforms;

namespace {

using Log = std::vector<std::string>;

class ContainersTest : public HeadlessTest {
  protected:
    ContainersTest() {
        // OnChanging runs while the old page is still active, so the name it logs is the page
        // being left.
        form.pgHead->OnChanging = [this](TObject*, bool& allow) {
            log.push_back("changing " + form.pgHead->ActivePage()->Name());
            allow = allowChange;
        };
        form.pgHead->OnChange = [this](TObject*) {
            log.push_back("change " + form.pgHead->ActivePage()->Name());
        };
        form.Show();
        form.log.clear();
    }

    TTestForm form{nullptr};
    Log log;
    bool allowChange = true;
};

}  // namespace

// Showing the form makes the first page active, and only the active page is visible. A page set by
// the program fires no events. The active page fills the page control's DisplayRect.
TEST_F(ContainersTest, PagesShowOnlyTheActivePage) {
    EXPECT_EQ(form.pgHead->ActivePage(), form.tbsHead1) << "the first page became active";
    EXPECT_TRUE(form.tbsHead1->Visible());
    EXPECT_FALSE(form.tbsBrowse->Visible());
    EXPECT_EQ(form.pgHead->PageCount(), 2);
    EXPECT_EQ(form.tbsBrowse->PageIndex(), 1);

    form.pgHead->SetActivePageIndex(1);
    EXPECT_EQ(form.pgHead->ActivePage(), form.tbsBrowse);
    EXPECT_TRUE(log.empty()) << "the program's change fires nothing";
    const TRect display = form.pgHead->DisplayRect();
    EXPECT_EQ(form.tbsBrowse->BoundsRect(),
              Bounds(display.Left, display.Top, display.Width(), display.Height()));
}

// A veto logs changing, makes ClickTab return false and keeps the old page. The allowed click then
// logs changing followed by change.
TEST_F(ContainersTest, ClickingATabAsksOnChangingWhichMayVeto) {
    allowChange = false;
    EXPECT_FALSE(form.pgHead->ClickTab(form.tbsBrowse));
    EXPECT_EQ(form.pgHead->ActivePage(), form.tbsHead1);
    allowChange = true;
    EXPECT_TRUE(form.pgHead->ClickTab(form.tbsBrowse));
    EXPECT_EQ(log, (Log{"changing tbsHead1", "changing tbsHead1", "change tbsBrowse"}));
    EXPECT_EQ(Screen().ActiveControl(), form.moNote) << "the focus left the old page for the new one";

    // An OnChange handler may send the user back, as the maintenance forms do.
    form.pgHead->OnChange = [&](TObject*) { form.pgHead->SetActivePage(form.tbsHead1); };
    form.pgHead->ClickTab(form.tbsHead1);
    form.pgHead->ClickTab(form.tbsBrowse);
    EXPECT_EQ(form.pgHead->ActivePage(), form.tbsHead1);
}

// A hidden tab cannot be clicked and gets TabIndex -1. Hiding the active tab moves to the next
// visible one, and tbsBrowse's TabIndex becomes 0 because TabIndex counts visible tabs only.
TEST_F(ContainersTest, HiddenTabsCannotBeClickedAndHidingTheActiveTabMovesOn) {
    form.tbsBrowse->SetTabVisible(false);
    EXPECT_FALSE(form.pgHead->ClickTab(form.tbsBrowse));
    EXPECT_EQ(form.tbsBrowse->TabIndex(), -1);
    form.pgHead->SelectNextPage(true);
    EXPECT_EQ(form.pgHead->ActivePage(), form.tbsHead1) << "no other visible tab";

    form.tbsBrowse->SetTabVisible(true);
    form.tbsHead1->SetTabVisible(false);
    EXPECT_EQ(form.pgHead->ActivePage(), form.tbsBrowse);
    EXPECT_EQ(form.tbsBrowse->TabIndex(), 0);
}

// The right arrow turns the page with the same events as a click.
TEST_F(ContainersTest, ArrowKeysOnThePageControlTurnPages) {
    form.pgHead->SetTabStop(true);
    form.pgHead->SetFocus();
    PressKey(VK_RIGHT);
    EXPECT_EQ(form.pgHead->ActivePage(), form.tbsBrowse);
    EXPECT_EQ(log, (Log{"changing tbsHead1", "change tbsBrowse"}));
}

// Freeing the active page makes a remaining page active, and the focused edit goes with the freed
// page. A page added to an empty control becomes active, and one removed from it gets PageIndex
// -1.
TEST_F(ContainersTest, FreeingPagesLeavesAConsistentPageControl) {
    form.edName->SetFocus();
    Free(form.tbsHead1);
    EXPECT_EQ(form.pgHead->PageCount(), 1);
    EXPECT_EQ(form.pgHead->ActivePage(), form.tbsBrowse);
    EXPECT_EQ(form.ActiveControl(), nullptr) << "the focused edit went with its page";
    Free(form.tbsBrowse);
    EXPECT_EQ(form.pgHead->ActivePage(), nullptr);

    auto* page = new TTabSheet(&form);
    page->SetPageControl(form.pgHead);
    EXPECT_EQ(form.pgHead->ActivePage(), page);
    page->SetPageControl(nullptr);
    EXPECT_EQ(form.pgHead->PageCount(), 0);
    EXPECT_EQ(page->PageIndex(), -1);
}

// Buttons line up left to right: btnAdd at 0 is 23 wide, the 8-wide separator follows at 23, and
// btnQuery lands at 31.
TEST_F(ContainersTest, ToolBarButtonsLineUpAndClick) {
    EXPECT_EQ(form.ToolBar1->ButtonCount(), 3);
    EXPECT_EQ(form.btnAdd->Left(), 0);
    EXPECT_EQ(form.ToolButton1->Left(), 23);
    EXPECT_EQ(form.ToolButton1->Width(), 8);
    EXPECT_EQ(form.btnQuery->Left(), 31);
    EXPECT_EQ(form.btnQuery->Index(), 2);

    form.ToolBar1->SetButtonWidth(32);
    EXPECT_EQ(form.btnAdd->Width(), 32);
    EXPECT_EQ(form.ToolButton1->Width(), 8) << "separators keep their width";

    // Clicking the separator succeeds but logs nothing, and a disabled button refuses the click.
    EXPECT_TRUE(ClickControl(*form.btnQuery));
    EXPECT_TRUE(ClickControl(*form.ToolButton1));
    form.btnAdd->SetEnabled(false);
    EXPECT_FALSE(ClickControl(*form.btnAdd));
    EXPECT_EQ(form.log, Log{"click btnQuery"});
}

// Traced: clicking 0 then 1 gives 0100. Clicking 1 again keeps it down until AllowAllUp is set,
// after which it goes up. Button 3 is ungrouped and toggles on its own.
TEST_F(ContainersTest, CheckButtonsToggleAndGroupedOnesExcludeEachOther) {
    auto* bar = new TToolBar(&form);
    bar->SetParent(&form);
    std::vector<TToolButton*> buttons;
    for (int i = 0; i < 4; ++i) {
        auto* button = new TToolButton(&form);
        button->SetStyle(tbsCheck);
        button->SetGrouped(i < 3);
        button->SetParent(bar);
        buttons.push_back(button);
    }
    // Encodes the Down states of the four buttons as a string of 1s and 0s, in creation order.
    auto down = [&] {
        std::string state;
        for (TToolButton* button : buttons) state += button->Down() ? '1' : '0';
        return state;
    };
    ClickControl(*buttons[0]);
    ClickControl(*buttons[1]);
    EXPECT_EQ(down(), "0100");
    ClickControl(*buttons[1]);
    EXPECT_EQ(down(), "0100") << "a grouped button stays down";
    buttons[1]->SetAllowAllUp(true);
    ClickControl(*buttons[1]);
    ClickControl(*buttons[3]);
    EXPECT_EQ(down(), "0001") << "an ungrouped check button toggles on its own";
    ClickControl(*buttons[3]);
    EXPECT_EQ(down(), "0000");
}

// A click 3 pixels from the right edge lands on the arrow: it pops up the menu, sets
// PopupComponent and fires no OnClick. A plain click on the button clicks it as usual.
TEST_F(ContainersTest, DropDownButtonsPopUpTheirMenuFromTheArrow) {
    auto* menu = new TPopupMenu(&form);
    menu->SetName("mnCondition");
    int popups = 0;
    menu->OnPopup = [&](TObject*) { ++popups; };
    form.btnQuery->SetStyle(tbsDropDown);
    form.btnQuery->SetDropdownMenu(menu);
    ClickControlAt(*form.btnQuery, {form.btnQuery->Width() - 3, 5});
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(menu->PopupComponent(), form.btnQuery);
    EXPECT_TRUE(form.log.empty());
    ClickControl(*form.btnQuery);
    EXPECT_EQ(form.log, Log{"click btnQuery"});
    EXPECT_EQ(ui().Popups(), std::vector<std::string>{"mnCondition"});
}

// Panels are range-checked like any collection. In simple mode the bar shows SimpleText.
TEST_F(ContainersTest, StatusPanelsAreACollection) {
    TStatusPanels* panels = form.Status->Panels();
    ASSERT_EQ(panels->Count(), 4);
    panels->Items(3)->SetText("1/20");
    EXPECT_EQ(panels->Items(3)->Text(), "1/20");
    EXPECT_THROW(panels->Items(4), EListError);
    form.Status->SetSimplePanel(true);
    form.Status->SetSimpleText("busy");
    EXPECT_EQ(form.Status->SimpleText(), "busy");
}

// The toolbar takes the top 29 pixels, the status bar the bottom 19, and btnOK sits 25 above the
// status bar. pgHead fills the space between them. Hiding the toolbar lets pgHead move up to 0,
// and widening the form by 100 widens pgHead by 100.
TEST_F(ContainersTest, AlignedControlsShareTheClientArea) {
    const TRect client = form.ClientRect();
    EXPECT_EQ(form.ToolBar1->BoundsRect(), Bounds(0, 0, client.Width(), 29));
    EXPECT_EQ(form.Status->BoundsRect(), Bounds(0, client.Height() - 19, client.Width(), 19));
    EXPECT_EQ(form.btnOK->Top(), client.Height() - 19 - 25);
    EXPECT_EQ(form.pgHead->BoundsRect(), Rect(0, 29, client.Width(), client.Height() - 19 - 25));

    form.ToolBar1->SetVisible(false);
    EXPECT_EQ(form.pgHead->Top(), 0) << "a hidden control gives its room up";
    form.SetWidth(form.Width() + 100);
    EXPECT_EQ(form.pgHead->Width(), client.Width() + 100);
}

// Traced on a 40-wide, 30-high growth: the panel anchored left and right stretches from 100 to 140
// wide, while the corner anchored right and bottom moves from 200,100 to 240,130.
TEST_F(ContainersTest, AnchorsKeepDistancesToTheParentsEdges) {
    auto* panel = new TPanel(&form);
    panel->SetParent(form.tbsHead1);
    panel->SetBounds(10, 10, 100, 50);
    panel->SetAnchors({akLeft, akTop, akRight});
    auto* corner = new TPanel(&form);
    corner->SetParent(form.tbsHead1);
    corner->SetBounds(200, 100, 20, 20);
    corner->SetAnchors({akRight, akBottom});
    form.SetBounds(form.Left(), form.Top(), form.Width() + 40, form.Height() + 30);
    EXPECT_EQ(panel->BoundsRect(), Bounds(10, 10, 140, 50));
    EXPECT_EQ(corner->BoundsRect(), Bounds(240, 130, 20, 20));
}

// SetLeft(200) snaps the splitter to the right edge of the left-aligned panel, at 160. Dragging by
// 40 widens the panel to 200, and a drag of -500 stops at a panel width of 30.
TEST_F(ContainersTest, SplitterResizesItsNeighbour) {
    auto* left = new TPanel(&form);
    left->SetParent(form.tbsHead1);
    left->SetAlign(alLeft);
    left->SetWidth(160);
    auto* splitter = new TSplitter(&form);
    splitter->SetParent(form.tbsHead1);
    splitter->SetLeft(200);
    EXPECT_EQ(splitter->Left(), 160);
    EXPECT_EQ(splitter->ResizedControl(), left);
    EXPECT_TRUE(splitter->DragBy(40));
    EXPECT_EQ(left->Width(), 200);
    EXPECT_EQ(splitter->Left(), 200);
    splitter->DragBy(-500);
    EXPECT_EQ(left->Width(), 30);
}

// A child follows the form's font until it changes its own, which clears ParentFont.
// SetParentFont(true) takes the form's font again. An explicit SetShowHint(false) likewise stops
// later changes to the form's hint setting from reaching edName.
TEST_F(ContainersTest, FontsFollowTheParentUntilSetThemselves) {
    form.Font()->SetName("SimSun");
    EXPECT_EQ(form.edCode->Font()->Name(), "SimSun");
    EXPECT_TRUE(form.edCode->ParentFont());
    form.edCode->Font()->SetCharset(GB2312_CHARSET);
    EXPECT_FALSE(form.edCode->ParentFont());
    form.Font()->SetName("Tahoma");
    EXPECT_EQ(form.edCode->Font()->Name(), "SimSun");
    EXPECT_EQ(form.edName->Font()->Name(), "Tahoma");
    form.edCode->SetParentFont(true);
    EXPECT_EQ(form.edCode->Font()->Name(), "Tahoma");

    form.SetShowHint(true);
    EXPECT_TRUE(form.edCode->ShowHint());
    form.edName->SetShowHint(false);
    form.SetShowHint(false);
    form.SetShowHint(true);
    EXPECT_FALSE(form.edName->ShowHint());
}

// Setting the parent to one's own child or to oneself throws and leaves the parent unchanged.
TEST_F(ContainersTest, ReparentingCannotMakeACycle) {
    EXPECT_THROW(form.pgHead->SetParent(form.tbsHead1), EInvalidOperation);
    EXPECT_THROW(form.pgHead->SetParent(form.pgHead), EInvalidOperation);
    EXPECT_EQ(form.pgHead->Parent(), &form);
}
