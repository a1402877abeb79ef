// Property paths of language files on the controls that have lists, collections, columns and nodes.
#include "framework/language/LangPropertyPath.h"

#include "platform/vcl/Font.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/StatusBar.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/TreeView.h"
#include "tests/platform/vcl/Headless.h"

#include <gtest/gtest.h>

namespace framework {
namespace {

class LangPropertyPathTest : public HeadlessTest {};

TEST_F(LangPropertyPathTest, MemoLinesAreReachedByIndex) {
    platform::TMemo memo(nullptr);
    memo.Lines()->Add("a");
    // Spaces around the path are trimmed, and Lines_0 replaces the first line; Lines_x has no
    // number after the underscore and changes nothing.
    ApplyLanguagePath(&memo, " Lines_0 ", "first");
    ApplyLanguagePath(&memo, "Lines_x", "not a number");
    EXPECT_EQ(memo.Lines()->Text(), "first\r\n");
}

TEST_F(LangPropertyPathTest, ALineFarBeyondTheListIsIgnored) {
    platform::TMemo memo(nullptr);
    ApplyLanguagePath(&memo, "Lines_2", "third");
    ApplyLanguagePath(&memo, "Lines_99999999", "far away");
    EXPECT_EQ(memo.Lines()->Text(), "\r\n\r\nthird\r\n");
}

TEST_F(LangPropertyPathTest, StatusPanelsAreCollectionItems) {
    platform::TStatusBar bar(nullptr);
    bar.Panels()->Add();
    bar.Panels()->Add();
    ApplyLanguagePath(&bar, "Panels.Items_1.Text", "ready");
    // Items_7 names neither of the two panels, and no panel is added for it.
    ApplyLanguagePath(&bar, "Panels.Items_7.Text", "beyond");
    EXPECT_EQ(bar.Panels()->Items(0)->Text(), "");
    EXPECT_EQ(bar.Panels()->Items(1)->Text(), "ready");
}

TEST_F(LangPropertyPathTest, ListViewsLeadToColumnsAndItems) {
    platform::TListView view(nullptr);
    view.Columns()->Add();
    view.Columns()->Add();
    view.Items()->Add()->SetCaption("x");
    ApplyLanguagePath(&view, "Columns_1.Caption", "Name");
    ApplyLanguagePath(&view, "Items_0.Caption", "first");
    // Both Columns_1 and Columns.Items_0 reach a column, and the text 80 is converted for the
    // integer Width.
    ApplyLanguagePath(&view, "Columns.Items_0.Width", "80");
    EXPECT_EQ(view.Column(1)->Caption(), "Name");
    EXPECT_EQ(view.Items()->Item(0)->Caption(), "first");
    EXPECT_EQ(view.Column(0)->Width(), 80);
}

TEST_F(LangPropertyPathTest, TreeNodesAreCountedDepthFirst) {
    platform::TTreeView tree(nullptr);
    platform::TTreeNode* root = tree.Items()->Add(nullptr, "root");
    tree.Items()->AddChild(root, "child");
    tree.Items()->Add(nullptr, "second");
    // Counted depth first, the root is 0, its child 1 and the second root 2.
    ApplyLanguagePath(&tree, "Items_1.Text", "translated");
    EXPECT_EQ(tree.Items()->Item(1)->Text(), "translated");
    EXPECT_EQ(tree.Items()->Item(2)->Text(), "second");
}

TEST_F(LangPropertyPathTest, PathsThroughMissingObjectsAreDropped) {
    platform::TStatusBar bar(nullptr);
    ApplyLanguagePath(&bar, "NoSuchObject.Text", "x");
    ApplyLanguagePath(&bar, "Font.NoSuchProperty", "x");
    // None of these throws: a missing object, a missing property and a null root are each ignored.
    SetPropertyByPath(nullptr, "Caption", "x");
    // The set text is trimmed before it is parsed.
    SetPropertyByPath(&bar, "Font.Style", " [fsBold] ");
    EXPECT_TRUE(bar.Font()->Style().Contains(platform::fsBold));
}

}  // namespace
}  // namespace framework
