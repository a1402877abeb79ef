/*
 * Tests that components pointing at one another are told when one of them is freed, and drop the
 * pointer. The fixture owns a TTestForm. Each test wires up references such as popup and dropdown
 * menus, image lists, focus controls, the main form, the active control, the active page and list
 * or tree selections. It then frees one side with Free or delete and checks that the other side
 * now reads null. Tests that need live focus or mouse input show the form first and hide it at the
 * end.
 */
#include <gtest/gtest.h>

#include "platform/vcl/Application.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/TreeView.h"
#include "platform/vcl/UserInput.h"
#include "tests/platform/vcl/Headless.h"
#include "tests/platform/vcl/TestForm.h"

using namespace platform;
using namespace testforms;

namespace {

// A fresh form for each test, built with no owner and destroyed along with the fixture.
class ReferencesTest : public HeadlessTest {
  protected:
    TTestForm form{nullptr};
};

}  // namespace

// Components that refer to each other hear when one goes, whoever owns it.
TEST_F(ReferencesTest, FreedComponentsLeaveNoDanglingReference) {
    // An unowned stack menu: only form controls refer to it, so clearing must work whoever owns
    // the freed side.
    TPopupMenu foreignMenu(nullptr);
    auto* popup = new TPopupMenu(&form);
    auto* images = new TImageList(nullptr);
    auto* label = new TLabel(&form);
    form.edCode->SetPopupMenu(&foreignMenu);
    form.edName->SetPopupMenu(popup);
    form.btnQuery->SetDropdownMenu(popup);
    form.ToolBar1->SetImages(images);
    form.MainMenu->SetImages(images);
    label->SetFocusControl(form.edName);
    Application().SetMainForm(&form);
    popup->SetPopupComponent(form.edName);

    // popup is owned by the form, yet both the edit and the tool button that use it drop their
    // references.
    Free(popup);
    EXPECT_EQ(form.edName->PopupMenu(), nullptr);
    EXPECT_EQ(form.btnQuery->DropdownMenu(), nullptr);
    // images has no owner at all; both the tool bar and the main menu still hear of its going.
    Free(images);
    EXPECT_EQ(form.ToolBar1->Images(), nullptr);
    EXPECT_EQ(form.MainMenu->Images(), nullptr);
    Free(form.edName);
    EXPECT_EQ(label->FocusControl(), nullptr);
    Free(form.MainMenu);
    EXPECT_EQ(form.Menu(), nullptr);
    // Showing the form lets the right-click below reach edCode and open its menu, which records
    // edCode as the popup component.
    form.Show();
    ClickControlAt(*form.edCode, {2, 2}, mbRight);
    EXPECT_EQ(foreignMenu.PopupComponent(), form.edCode);
    // The only reference to edCode is the unowned menu's, and it is cleared too.
    Free(form.edCode);
    EXPECT_EQ(foreignMenu.PopupComponent(), nullptr);
    form.Hide();
}

TEST_F(ReferencesTest, TheMainFormIsForgottenWhenFreed) {
    auto* main = new TForm(nullptr);
    Application().SetMainForm(main);
    Free(main);
    EXPECT_EQ(Application().MainForm(), nullptr);
}

TEST_F(ReferencesTest, FreeingTheFocusedControlClearsActiveControl) {
    form.Show();
    form.chkActive->SetFocus();
    Free(form.chkActive);
    EXPECT_EQ(form.ActiveControl(), nullptr);
    EXPECT_EQ(Screen().ActiveControl(), nullptr);
    // With nothing focused, Tab moves to the first control in tab order, edCode on this form.
    PressKey(VK_TAB);
    EXPECT_EQ(form.ActiveControl(), form.edCode);

    // The same when the focused control goes with its container.
    Free(form.pgHead);
    // The freed page control takes its focused child with it, and the active control is cleared as
    // well.
    EXPECT_EQ(form.ActiveControl(), nullptr);
    EXPECT_EQ(form.FindComponent("edName"), nullptr) << "children go with their parent";
    form.Hide();
}

TEST_F(ReferencesTest, HidingOrDisablingTheFocusedControlMovesTheFocusOff) {
    form.Show();
    // LogFocus records focus events of the listed controls in form.log, which lets the test see
    // that hiding edCode sent it an exit.
    form.LogFocus({form.edCode});
    form.edCode->SetVisible(false);
    EXPECT_EQ(form.ActiveControl(), nullptr);
    EXPECT_EQ(form.log.back(), "exit edCode");
    form.edName->SetFocus();
    // Disabling the page tbsHead1 after edName took the focus also leaves no active control.
    form.tbsHead1->SetEnabled(false);
    EXPECT_EQ(form.ActiveControl(), nullptr);
    form.Hide();
}

TEST_F(ReferencesTest, AnActivePageThatIsFreedIsReplaced) {
    form.pgHead->SetActivePage(form.tbsBrowse);
    Free(form.tbsBrowse);
    // Freeing the active page makes the control choose tbsHead1 as its active page, rather than
    // keep the freed one.
    EXPECT_EQ(form.pgHead->ActivePage(), form.tbsHead1);
    Free(form.pgHead);
    // Its pages went with it and know it.
    EXPECT_EQ(form.FindComponent("tbsHead1"), nullptr);
}

TEST_F(ReferencesTest, ListAndTreeSelectionsNeverDangle) {
    TListView list(nullptr);
    list.Items()->Add()->SetCaption("a");
    list.Items()->Add()->SetCaption("b");
    list.SetItemIndex(1);
    // Deleting the selected item clears the selection rather than moving it to another item.
    list.Items()->Delete(1);
    EXPECT_EQ(list.Selected(), nullptr);

    TTreeView tree(nullptr);
    TTreeNode* root = tree.Items()->Add(nullptr, "root");
    TTreeNode* child = tree.Items()->AddChild(root, "child");
    tree.Items()->AddChild(child, "grandchild");
    tree.SetSelected(child);
    // Deleting root removes its whole subtree, the selected child included, so the count drops to
    // 0.
    tree.Items()->Delete(root);
    EXPECT_EQ(tree.Selected(), nullptr);
    EXPECT_EQ(tree.Items()->Count(), 0);
}

// The dialog is owned by owner; deleting owner frees the dialog, and its OnDestroy runs while its
// child components still exist, so btnOK's name can still be read.
TEST_F(ReferencesTest, AFormFreedByItsOwnerRunsOnDestroyWhileWhole) {
    auto* owner = new TComponent(nullptr);
    auto* dialog = Create<TTestForm>(owner);
    std::string seen;
    dialog->OnDestroy = [&](TObject* sender) { seen = static_cast<TTestForm*>(sender)->btnOK->Name(); };
    delete owner;
    EXPECT_EQ(seen, "btnOK");
}
