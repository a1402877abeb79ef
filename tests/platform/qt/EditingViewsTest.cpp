// The Qt view of the controls a query dialog is made of: the editor over a grid's current cell with
// its drop-down pick list, check list boxes (check boxes, items in tab columns, dragging an item), list
// views in their four styles with a caption edited in place, hint windows and the mouse moving over a
// control that watches it.

#include "QtViewFixture.h"
#include "platform/core/DesignText.h"
#include "platform/vcl/CheckListBox.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/HintWindow.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/StringAlignGrid.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/Strings.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QTreeWidget>

using namespace platform;
using namespace platform::literals;

namespace {

class EditingViewsTest : public QtViewTest {
  protected:
    // Builds one form with a grid, a check list box and a list view, then shows it and settles, so
    // every test starts from widgets that match the model.
    EditingViewsTest() : form(new TForm(nullptr)) {
        form->SetBounds(0, 0, 600, 400);
        grid = new TStringAlignGrid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 300, 120);
        grid->SetColCount(3);
        grid->SetRowCount(3);
        grid->SetFixedCols(0);
        grid->SetDefaultRowHeight(20);
        // With editing on and the editor always shown, the tests find a visible line edit once the
        // grid has focus.
        grid->SetOptions(grid->Options() + TGridOptions{goEditing, goAlwaysShowEditor});
        // Each pick-list line is a shown text, a tab, then a second part. The drop-down lists only
        // the shown texts, and choosing "包含" puts just that text into the cell.
        grid->ColSettings(1).PickList().SetText("等于\t=\r\n包含\tILIKE"_gb);
        // Cell column 2, row 1 is a check box with values Y and N, starting as N; the cell test
        // shows that such a cell has no editor.
        grid->CellSettings(2, 1).checkBox = CheckBoxValues{"Y", "N"};
        grid->SetCells(2, 1, "N");

        checks = new TCheckListBox(form);
        checks->SetParent(form);
        checks->SetBounds(310, 0, 200, 100);
        checks->SetItemHeight(18);
        checks->SetTabWidth(6);
        // Each item is a caption with padding, a tab, then a code, so it shows in tab columns.
        for (const char* item : {"代号          \tMR002", "简称          \tMR003", "全称          \tMR004"})
            checks->Items()->Add(platform::DesignText(item));
        // Item 1 starts checked; the check test relies on items 0 and 2 being unchecked.
        checks->SetChecked(1, true);

        schemes = new TListView(form);
        schemes->SetParent(form);
        schemes->SetBounds(0, 130, 300, 200);
        schemes->Columns()->Add()->SetCaption("Name");
        // Two items, alpha and beta, under a single "Name" column that the report style shows as
        // its header.
        for (const char* name : {"alpha", "beta"}) schemes->Items()->Add()->SetCaption(name);
        form->Show();
        Settle();
    }
    // The controls have the form as owner and are not used after it is deleted.
    ~EditingViewsTest() override { delete form; }

    // Dereferences WidgetOf's result with no null check, so it expects the control to have a
    // widget already.
    QWidget& Shown(const TControl& control) { return *WidgetOf(*form, control); }

    TForm* form;
    TStringAlignGrid* grid;
    TCheckListBox* checks;
    TListView* schemes;
};

TEST_F(EditingViewsTest, TheCellEditorShowsTheModelsTextAndItsPickList) {
    grid->SetFocus();
    grid->SetCol(1);
    Settle();
    // The editor and drop-down button are looked up as children of the grid's widget.
    auto* editor = Shown(*grid).findChild<QLineEdit*>();
    auto* dropDown = Shown(*grid).findChild<QToolButton*>();
    ASSERT_TRUE(editor && dropDown);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(dropDown->isVisible()) << "the column has a pick list";
    // The editor sits at the left edge of the model's rectangle for cell column 1, row 1.
    EXPECT_EQ(editor->geometry().left(), grid->CellRect(1, 1).Left);

    // Typing reaches the model, which edits the cell; the editor shows its text.
    Key(*editor, Qt::Key_A, "a");
    EXPECT_EQ(grid->Cells(1, 1), "a");
    EXPECT_EQ(editor->text(), "a");

    // The pick list may come up as the active popup or as a QMenu under the grid; the lookup
    // accepts either.
    dropDown->click();
    Settle();
    auto* list = QApplication::activePopupWidget() ? qobject_cast<QMenu*>(QApplication::activePopupWidget())
                                                   : Shown(*grid).findChild<QMenu*>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->actions().size(), 2);
    EXPECT_EQ(list->actions()[1]->text(), QString::fromUtf8("包含"));
    list->actions()[1]->trigger();
    Settle();
    EXPECT_EQ(grid->Cells(1, 1), "包含"_gb) << "the line's shown text";
    list->close();

    // Column 2 of row 1 is the check-box cell.
    grid->SetCol(2);
    Settle();
    EXPECT_FALSE(editor->isVisible()) << "a check-box cell has no editor";
    EXPECT_FALSE(dropDown->isVisible());
}

TEST_F(EditingViewsTest, CheckListBoxesShowTheirChecksAndTabColumns) {
    auto& list = static_cast<QListWidget&>(Shown(*checks));
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list.item(1)->checkState(), Qt::Checked);
    // A click on an item's check box toggles it in the model.
    Click(*list.viewport(), QPoint(6, list.visualItemRect(list.item(0)).center().y()));
    EXPECT_TRUE(checks->Checked(0));
    EXPECT_EQ(list.item(0)->checkState(), Qt::Checked);
    // A click on the text selects at the model's row, whatever the widget's row height.
    Click(*list.viewport(), list.visualItemRect(list.item(2)).center());
    EXPECT_EQ(checks->ItemIndex(), 2);
}

TEST_F(EditingViewsTest, DraggingAnItemWithTheMouseDropsItInTheModel) {
    std::vector<int> drops;
    // With dmAutomatic a press that moves starts a drag; OnDragOver accepts only drops that come
    // from the list itself.
    checks->SetDragMode(dmAutomatic);
    checks->OnDragOver = [](TObject* sender, TObject* source, int32_t, int32_t, TDragState, bool& accept) {
        accept = sender == source;
    };
    checks->OnDragDrop = [&](TObject*, TObject*, int32_t x, int32_t y) {
        // Each drop records the selected item times ten plus the target row, so item 0 dropped on
        // row 2 gives 0*10+2 = 2, and item 1 dropped on row 2 would give 12.
        drops.push_back(checks->ItemIndex() * 10 + checks->ItemAtPos({x, y}));
    };
    auto& list = static_cast<QListWidget&>(Shown(*checks));
    QWidget& rows = *list.viewport();
    const QPoint from = list.visualItemRect(list.item(0)).center();
    const QPoint to = list.visualItemRect(list.item(2)).center();
    // The events go straight to the viewport: a left press on item 0, a move to item 2 with the
    // left button still held, then the release there.
    QMouseEvent press(QEvent::MouseButtonPress, from, rows.mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&rows, &press);
    QMouseEvent move(QEvent::MouseMove, to, rows.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&rows, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, rows.mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&rows, &release);
    Settle();
    EXPECT_EQ(drops, std::vector<int>{2}) << "item 0 dropped on item 2";
}

// The default style shows a QListWidget in icon mode; report style uses a separate QTreeWidget,
// and only one of them is visible at a time.
TEST_F(EditingViewsTest, ListViewsShowTheirStylesAndEditCaptionsInPlace) {
    QWidget& shown = Shown(*schemes);
    auto* icons = shown.findChild<QListWidget*>();
    auto* report = shown.findChild<QTreeWidget*>();
    ASSERT_TRUE(icons && report);
    EXPECT_TRUE(icons->isVisible());
    EXPECT_FALSE(report->isVisible());
    EXPECT_EQ(icons->viewMode(), QListView::IconMode);
    Click(*icons->viewport(), icons->visualItemRect(icons->item(1)).center());
    EXPECT_EQ(schemes->ItemIndex(), 1) << "a click on the icon selects the model's item";

    // vsList reuses the QListWidget in list mode with top-to-bottom flow.
    schemes->SetViewStyle(vsList);
    Settle();
    EXPECT_EQ(icons->viewMode(), QListView::ListMode);
    EXPECT_EQ(icons->flow(), QListView::TopToBottom);
    schemes->SetViewStyle(vsReport);
    Settle();
    EXPECT_TRUE(report->isVisible());
    EXPECT_FALSE(icons->isVisible());
    EXPECT_EQ(report->headerItem()->text(0), "Name");

    // EditCaption returns true and opens a line edit that holds the current caption, "beta".
    ASSERT_TRUE(schemes->Items()->Item(1)->EditCaption());
    Settle();
    auto* editor = shown.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), "beta");
    Key(*editor, Qt::Key_G, "g");
    // Return commits the edit and hides the editor. The caption becomes "g", not "betag", so
    // typing replaced the text the editor started with.
    Key(*editor, Qt::Key_Return);
    EXPECT_EQ(schemes->Items()->Item(1)->Caption(), "g");
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(EditingViewsTest, HintWindowsShowOverTheDesktopAndTheMouseReachesWatchingControls) {
    // Takes any visible top-level QLabel as the hint, or returns nullptr when there is none.
    const auto shownHint = [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<QLabel*>(window); found && found->isVisible()) return found;
        return static_cast<QLabel*>(nullptr);
    };
    auto* hint = new THintWindow(form);
    // The bounds are desktop coordinates (left 40, top 50, width 120, height 18), and the label's
    // geometry matches them exactly.
    hint->ActivateHint(Bounds(40, 50, 120, 18), "代号 MR002"_gb);
    Settle();
    const QLabel* label = shownHint();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString::fromUtf8("代号 MR002"));
    EXPECT_EQ(label->geometry(), QRect(40, 50, 120, 18));
    // Releasing the handle hides the hint, so no visible label remains.
    hint->ReleaseHandle();
    Settle();
    EXPECT_EQ(shownHint(), nullptr);

    std::vector<int> rows;
    // Records the row under each mouse move the model receives.
    checks->OnMouseMove = [&](TObject*, TShiftState, int32_t x, int32_t y) {
        rows.push_back(checks->ItemAtPos({x, y}));
    };
    checks->Invalidate();
    Settle();
    auto& list = static_cast<QListWidget&>(Shown(*checks));
    const QPoint over = list.visualItemRect(list.item(2)).center();
    // A move with no button held still reaches OnMouseMove, and its point maps to row 2 in the
    // model.
    QMouseEvent move(QEvent::MouseMove, over, list.viewport()->mapToGlobal(over), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &move);
    Settle();
    EXPECT_EQ(rows, std::vector<int>{2});
}

}  // namespace
