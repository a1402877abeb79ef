#include <gtest/gtest.h>

#include "platform/vcl/Form.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Strings.h"
#include "platform/vcl/TreeView.h"
#include "platform/vcl/UserInput.h"
#include "tests/platform/vcl/Headless.h"

using namespace platform;

namespace {

using Log = std::vector<std::string>;

class ListTreeTest : public HeadlessTest {
  protected:
    ListTreeTest() { form.Show(); }

    TForm form{nullptr};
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

    ClickControlAt(*list, {5, 17 + 17 + 2});
    EXPECT_EQ(list->Selected(), list->Items()->Item(1));
    PressKey(VK_DOWN);
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(log, (Log{"scheme A on", "scheme A off", "scheme C on"}));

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
    list->SetMultiSelect(true);
    for (int i = 0; i < 3; ++i) list->Items()->Add()->SetCaption(std::to_string(i));
    ClickControlAt(*list, {5, 17 + 2});
    ClickControlAt(*list, {5, 17 + 2 * 17 + 2}, mbLeft);
    EXPECT_EQ(list->SelCount(), 1);
    list->Items()->Item(0)->SetSelected(true);
    EXPECT_EQ(list->SelCount(), 2);
}

TEST_F(ListTreeTest, TreeNodesAreCountedDepthFirst) {
    TTreeView tree(nullptr);
    TTreeNode* fields = tree.Items()->Add(nullptr, "fields");
    TTreeNode* code = tree.Items()->AddChild(fields, "MR001");
    tree.Items()->AddChild(fields, "MR002");
    TTreeNode* order = tree.Items()->Add(fields, "order");
    tree.Items()->AddChildFirst(code, "detail");
    tree.Items()->Insert(order, "between");
    ASSERT_EQ(tree.Items()->Count(), 6);
    const std::vector<std::string> expected = {"fields", "MR001", "detail", "MR002", "between", "order"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(tree.Items()->Item(i)->Text(), expected[i]);
    EXPECT_EQ(tree.Items()->Item(2)->Level(), 2);
    EXPECT_EQ(order->AbsoluteIndex(), 5);
    EXPECT_EQ(code->GetNextSibling()->Text(), "MR002");
    tree.Items()->Item(4)->SetText("renamed");
    EXPECT_EQ(tree.Items()->Item(4)->Text(), "renamed");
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
    tree->OnChanging = [&](TObject*, TTreeNode* node, bool& allow) { allow = node->Text() != "blocked"; };
    tree->OnChange = [&](TObject*, TTreeNode* node) { log.push_back(node->Text()); };
    tree->SetFocus();
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    EXPECT_EQ(log, (Log{"root", "second"})) << "a collapsed node's children are skipped";
    PressKey(VK_UP);
    PressKey(VK_RIGHT);
    PressKey(VK_DOWN);
    EXPECT_EQ(tree->Selected()->Text(), "hidden child");
    tree->Selected()->SetText("blocked");
    PressKey(VK_UP);
    PressKey(VK_DOWN);
    EXPECT_EQ(tree->Selected()->Text(), "root") << "OnChanging refused the blocked node";
}
