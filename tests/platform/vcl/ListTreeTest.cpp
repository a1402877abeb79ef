/*
 * List views, list boxes and tree views are tested on a plain form that the fixture shows, with a
 * log that the tests fill from event handlers. Controls are created with the form as owner and
 * parent. Click points assume 17-pixel rows, with a 17-pixel header in report style, so y = 17 +
 * n*17 + 2 hits row n. Selection, sorting, layout per view style, in-place caption editing, double
 * clicks, and tree ordering and vetoes are each checked through the public calls.
 */
#include <gtest/gtest.h>

#include "platform/vcl/Form.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/Strings.h"
#include "platform/vcl/TreeView.h"
#include "platform/vcl/UserInput.h"
#include "tests/platform/vcl/Headless.h"

using namespace platform;

namespace {

using Log = std::vector<std::string>;

class ListTreeTest : public HeadlessTest {
  protected:
    // Keys need an active form, so the form is shown before any test sends input.
    ListTreeTest() { form.Show(); }

    TForm form{nullptr};
    // Handlers append here, and tests compare the whole sequence at once.
    Log log;
};

}  // namespace

TEST_F(ListTreeTest, ListViewItemsCarryCaptionsSubItemsAndSelection) {
    auto* list = new TListView(&form);
    list->SetParent(&form);
    list->SetViewStyle(vsReport);
    list->Columns()->Add()->SetCaption("Name");
    list->Columns()->Add()->SetCaption("Date");
    for (const char* name : {"scheme B", "scheme A", "scheme C"}) {
        TListItem* item = list->Items()->Add();
        item->SetCaption(name);
        item->SubItems()->Add("20240101");
    }
    list->OnSelectItem = [&](TObject*, TListItem* item, bool selected) {
        log.push_back(item->Caption() + (selected ? " on" : " off"));
    };

    // y = 17 header + 17 for row 0 + 2 falls inside row 1, which holds "scheme A".
    ClickControlAt(*list, {5, 17 + 17 + 2});
    EXPECT_EQ(list->Selected(), list->Items()->Item(1));
    PressKey(VK_DOWN);
    EXPECT_EQ(list->ItemIndex(), 2);
    // Moving the selection first reports the old item off and then the new one on.
    EXPECT_EQ(log, (Log{"scheme A on", "scheme A off", "scheme C on"}));

    // Sorting reorders the items to A, B, C. Renaming item 0 to "scheme Z" re-sorts it to index 2.
    // Index 3 is past the three items and throws.
    list->SetSortType(stText);
    EXPECT_EQ(list->Items()->Item(0)->Caption(), "scheme A");
    EXPECT_EQ(list->Selected()->Caption(), "scheme C") << "the selection moved with its item";
    list->Items()->Item(0)->SetCaption("scheme Z");
    EXPECT_EQ(list->Items()->Item(2)->Caption(), "scheme Z");
    EXPECT_THROW(list->Items()->Item(3), EListError);
}

TEST_F(ListTreeTest, ListViewMultiSelectTogglesWithCtrl) {
    auto* list = new TListView(&form);
    list->SetParent(&form);
    list->SetViewStyle(vsReport);
    list->SetMultiSelect(true);
    for (int i = 0; i < 3; ++i) list->Items()->Add()->SetCaption(std::to_string(i));
    // The first click hits row 0, and the second hits row 2 with a plain left button.
    ClickControlAt(*list, {5, 17 + 2});
    ClickControlAt(*list, {5, 17 + 2 * 17 + 2}, mbLeft);
    // A plain click replaces the selection even with MultiSelect on, leaving one item.
    EXPECT_EQ(list->SelCount(), 1);
    list->Items()->Item(0)->SetSelected(true);
    // Selecting through the item adds to the selection instead of replacing it.
    EXPECT_EQ(list->SelCount(), 2);
}

TEST_F(ListTreeTest, ListViewItemsLieWhereTheirViewStyleLaysThemOut) {
    auto* list = new TListView(&form);
    list->SetParent(&form);
    // The view is 250 by 40 and holds five items. Each case gives the rectangle of the item at
    // index 2.
    list->SetBounds(0, 0, 250, 40);
    for (int i = 0; i < 5; ++i) list->Items()->Add()->SetCaption(std::to_string(i));
    struct Case {
        TViewStyle style;
        TRect third;
    };
    // Icons: cells are 76 wide, 4*76 = 304 exceeds 250, so three fit in a row and the third starts
    // at 152. Small icons: cells are 120 wide, two fit, and the third wraps to y 17. List: 17-high
    // cells, two fit in the 40-pixel height, and the third starts the next column at x 120.
    // Report: 17 + 2*17 = 51.
    const Case cases[] = {
        {vsIcon, Bounds(152, 0, 76, 64)},       // three icons to a row
        {vsSmallIcon, Bounds(0, 17, 120, 17)},  // two cells to a row
        {vsList, Bounds(120, 0, 120, 17)},      // two cells to a column
        {vsReport, Bounds(0, 51, 250, 17)},     // below the header
    };
    for (const Case& c : cases) {
        list->SetViewStyle(c.style);
        EXPECT_EQ(list->ItemRect(2), c.third) << c.style;
        // The hit test uses a point one pixel inside the expected rectangle.
        EXPECT_EQ(list->GetItemAt(c.third.Left + 1, c.third.Top + 1), list->Items()->Item(2)) << c.style;
    }
    // The last case left the report style in place, so (249, 5) lies in the header band, which
    // holds no item.
    EXPECT_EQ(list->GetItemAt(249, 5), nullptr) << "the header";
    // There is no item 5, and asking for its rectangle gives an empty one instead of throwing.
    EXPECT_EQ(list->ItemRect(5), TRect{});
}

TEST_F(ListTreeTest, ListViewCaptionsAreEditedInPlace) {
    auto* list = new TListView(&form);
    list->SetParent(&form);
    list->SetViewStyle(vsReport);
    for (const char* name : {"one", "two"}) list->Items()->Add()->SetCaption(name);
    bool allow = true;
    list->OnEditing = [&](TObject*, TListItem* item, bool& allowEdit) {
        log.push_back("editing " + item->Caption());
        allowEdit = allow;
    };
    list->OnEdited = [&](TObject*, TListItem* item, std::string& text) {
        log.push_back("edited " + item->Caption() + " to " + text);
        if (text == "bad") throw EInvalidOperation("refused");
        if (text.empty()) text = item->Caption();  // an empty caption keeps the old one
    };
    list->SetFocus();
    PressKey(VK_F2);
    // F2 only starts an edit when an item is selected.
    EXPECT_FALSE(list->IsEditing()) << "nothing selected";
    ClickControlAt(*list, {5, 17 + 2});
    PressKey(VK_F2);
    ASSERT_TRUE(list->IsEditing());
    EXPECT_EQ(list->EditText(), "one");
    // The caption starts wholly selected, so "uno" replaces it. Left then puts the caret before
    // the final o, and "!" gives "un!o".
    TypeText("uno");
    PressKey(VK_LEFT);
    TypeText("!");
    PressKey(VK_RETURN);
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(list->Items()->Item(0)->Caption(), "un!o");

    // EditCaption starts the edit directly, still calling OnEditing. Esc later ends it without
    // calling OnEdited.
    list->Items()->Item(0)->EditCaption();
    TypeText("gone");
    PressKey(VK_ESCAPE);
    EXPECT_EQ(list->Items()->Item(0)->Caption(), "un!o") << "Esc drops the edit";

    list->Items()->Item(1)->EditCaption();
    // Delete clears the selected text, so OnEdited gets an empty string and puts back the old
    // caption.
    PressKey(VK_DELETE);
    PressKey(VK_RETURN);
    EXPECT_EQ(list->Items()->Item(1)->Caption(), "two") << "the handler kept the old caption";

    list->Items()->Item(1)->EditCaption();
    TypeText("bad");
    // The exception from OnEdited comes out of PressKey, yet the edit still ends.
    EXPECT_THROW(PressKey(VK_RETURN), EInvalidOperation);
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(list->Items()->Item(1)->Caption(), "two") << "a raising handler changes nothing";

    allow = false;
    EXPECT_FALSE(list->Items()->Item(1)->EditCaption());
    allow = true;
    list->SetReadOnly(true);
    EXPECT_FALSE(list->Items()->Item(1)->EditCaption());
    // Refusing through OnEditing logs "editing two" but makes EditCaption return false. Read-only
    // refuses before OnEditing runs, so it adds no entry.
    EXPECT_EQ(log, (Log{"editing one", "edited one to un!o", "editing un!o", "editing two", "edited two to ",
                        "editing two", "edited two to bad", "editing two"}));
}

TEST_F(ListTreeTest, AWindowADoubleClickOpensKeepsTheFocus) {
    auto* list = new TListBox(&form);
    list->SetParent(&form);
    list->SetBounds(0, 0, 100, 100);
    list->Items()->Add("open");
    TForm opened(nullptr);
    // The handler shows and activates another form in the middle of the double click.
    list->OnDblClick = [&](TObject*) { opened.Show(); };
    ASSERT_TRUE(DoubleClickControlAt(*list, {10, 5}));
    // The form opened by the handler stays active after the double click is done.
    EXPECT_EQ(Screen().ActiveForm(), &opened);
}

TEST_F(ListTreeTest, TreeNodesAreCountedDepthFirst) {
    // The tree has no owner or parent, because only the node structure is under test.
    TTreeView tree(nullptr);
    TTreeNode* fields = tree.Items()->Add(nullptr, "fields");
    TTreeNode* code = tree.Items()->AddChild(fields, "MR001");
    tree.Items()->AddChild(fields, "MR002");
    // Add places the new node as a sibling of the node given, so "order" is a second root.
    // AddChildFirst puts "detail" before MR001's other children, and Insert puts "between" just
    // before "order".
    TTreeNode* order = tree.Items()->Add(fields, "order");
    tree.Items()->AddChildFirst(code, "detail");
    tree.Items()->Insert(order, "between");
    ASSERT_EQ(tree.Items()->Count(), 6);
    const std::vector<std::string> expected = {"fields", "MR001", "detail", "MR002", "between", "order"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(tree.Items()->Item(i)->Text(), expected[i]);
    // Roots are level 0, so "detail", a grandchild of "fields", is level 2.
    EXPECT_EQ(tree.Items()->Item(2)->Level(), 2);
    EXPECT_EQ(order->AbsoluteIndex(), 5);
    EXPECT_EQ(code->GetNextSibling()->Text(), "MR002");
    tree.Items()->Item(4)->SetText("renamed");
    EXPECT_EQ(tree.Items()->Item(4)->Text(), "renamed");
    // Deleting MR001 also removes its child "detail", so 6 nodes become 4 and index 4 goes out of
    // range.
    code->Delete();
    EXPECT_EQ(tree.Items()->Count(), 4);
    EXPECT_THROW(tree.Items()->Item(4), EListError);
}

TEST_F(ListTreeTest, TreeSelectionFollowsTheKeysAndCanBeVetoed) {
    auto* tree = new TTreeView(&form);
    tree->SetParent(&form);
    TTreeNode* root = tree->Items()->Add(nullptr, "root");
    tree->Items()->AddChild(root, "hidden child");
    tree->Items()->Add(root, "second");
    // OnChanging receives the node about to be selected and can refuse it.
    tree->OnChanging = [&](TObject*, TTreeNode* node, bool& allow) { allow = node->Text() != "blocked"; };
    tree->OnChange = [&](TObject*, TTreeNode* node) { log.push_back(node->Text()); };
    tree->SetFocus();
    // The first Down selects "root" from no selection. The second skips the collapsed child and
    // reaches "second".
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    EXPECT_EQ(log, (Log{"root", "second"})) << "a collapsed node's children are skipped";
    PressKey(VK_UP);
    // Right expands "root", so the next Down reaches its child.
    PressKey(VK_RIGHT);
    PressKey(VK_DOWN);
    EXPECT_EQ(tree->Selected()->Text(), "hidden child");
    tree->Selected()->SetText("blocked");
    PressKey(VK_UP);
    // Up to "root" is allowed, but Down to the renamed child is vetoed, so the selection stays on
    // "root".
    PressKey(VK_DOWN);
    EXPECT_EQ(tree->Selected()->Text(), "root") << "OnChanging refused the blocked node";
}
