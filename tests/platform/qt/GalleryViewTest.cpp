// The Qt view of list views, tree views, gauges, image buttons and the caret of edits: what they show
// follows the model, and the user's clicks and picks reach it.

#include "QtViewFixture.h"
#include "platform/core/DesignText.h"
#include "platform/vcl/CheckBox.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/RadioGroup.h"
#include "platform/vcl/Strings.h"
#include "platform/vcl/wwDBComboBox.h"
#include "tests/platform/qt/GalleryForm.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

using namespace platform;
using namespace platform::literals;
using gallery::TGalleryForm;

namespace {

// Each test gets a fresh gallery form with no owner, shown and settled before the test body runs.
// The destructor deletes it because nothing else owns it.
class GalleryViewTest : public QtViewTest {
  protected:
    GalleryViewTest() : form(new TGalleryForm(nullptr)) {
        form->Show();
        Settle();
    }
    ~GalleryViewTest() override { delete form; }

    // Uses static_cast, so the caller must name the widget class the view really uses for that
    // control. A wrong type is not detected.
    template <class Widget>
    Widget& Shown(const TControl& control) {
        return *static_cast<Widget*>(WidgetOf(*form, control));
    }

    TGalleryForm* form;
};

TEST_F(GalleryViewTest, AListViewShowsItemsColumnsAndTheModelsSelection) {
    // The list view's widget holds a QTreeWidget child, which is where items and columns appear.
    auto& list = *WidgetOf(*form, *form->lvKinds)->findChild<QTreeWidget*>();
    ASSERT_EQ(list.columnCount(), 2);
    EXPECT_EQ(list.headerItem()->text(1), QString::fromUtf8("名称"));
    ASSERT_EQ(list.topLevelItemCount(), 3);
    EXPECT_EQ(list.topLevelItem(1)->text(1), QString::fromUtf8("类型"));

    // The model gains a fourth item, "4" with "国家", and selects it. Invalidate plus Settle carries
    // both changes to the widget.
    TListItem* added = form->lvKinds->Items()->Add();
    added->SetCaption("4");
    added->SubItems()->Add("国家"_gb);
    form->lvKinds->SetItemIndex(3);
    form->lvKinds->Invalidate();
    Settle();
    ASSERT_EQ(list.topLevelItemCount(), 4);
    EXPECT_EQ(list.topLevelItem(3)->text(1), QString::fromUtf8("国家"));
    EXPECT_TRUE(list.topLevelItem(3)->isSelected());
    EXPECT_EQ(list.selectedItems().size(), 1);
}

// The third row's caption is "3", so selecting it through the model's handler logs "select 3".
TEST_F(GalleryViewTest, AClickOnAListRowSelectsItsItem) {
    auto& list = *WidgetOf(*form, *form->lvKinds)->findChild<QTreeWidget*>();
    // The widget's rows are not the model's 17 pixels: the view finds the item under the mouse.
    Click(*list.viewport(), list.visualItemRect(list.topLevelItem(2)).center());
    EXPECT_EQ(form->lvKinds->ItemIndex(), 2);
    EXPECT_EQ(form->log, std::vector<std::string>{"select 3"});
    EXPECT_TRUE(list.topLevelItem(2)->isSelected());

    // This point lies below the three rows, so no item is hit and ItemIndex becomes -1.
    Click(*list.viewport(), QPoint(5, list.viewport()->height() - 2));
    EXPECT_EQ(form->lvKinds->ItemIndex(), -1) << "a click below the items selects none";
}

// Model items are numbered root first: Item(0) is "全部", Item(1) its first child and Item(2) its
// second.
TEST_F(GalleryViewTest, ATreeViewFollowsTheModelAndHandsItThePick) {
    auto& tree = Shown<QTreeWidget>(*form->tvKinds);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem& all = *tree.topLevelItem(0);
    ASSERT_EQ(all.childCount(), 2);
    EXPECT_TRUE(all.isExpanded());

    TTreeNode* customers = form->tvKinds->Items()->Item(1);
    form->tvKinds->SetSelected(customers);
    form->tvKinds->Invalidate();
    Settle();
    EXPECT_EQ(tree.currentItem(), all.child(0));

    // The user's pick goes through the model, whose OnChanging may refuse it.
    bool allow = false;
    // The handler copies `allow` into the model's verdict. The first pick is refused, the model
    // keeps `customers` and the widget snaps back; the second is accepted.
    form->tvKinds->OnChanging = [&allow](TObject*, TTreeNode*, bool& allowChange) { allowChange = allow; };
    tree.setCurrentItem(all.child(1));
    Settle();
    EXPECT_EQ(form->tvKinds->Selected(), customers);
    EXPECT_EQ(tree.currentItem(), all.child(0));
    allow = true;
    tree.setCurrentItem(all.child(1));
    Settle();
    EXPECT_EQ(form->tvKinds->Selected(), form->tvKinds->Items()->Item(2));

    // Collapsing in the widget must clear the model node's Expanded flag.
    all.setExpanded(false);
    Settle();
    EXPECT_FALSE(form->tvKinds->Items()->Item(0)->Expanded());
}

// Each case sets range, value, kind and text flag, then checks the bar. The vertical kind maps to
// a vertical bar, and the text and horizontal kinds map to horizontal ones.
TEST_F(GalleryViewTest, AGaugeShowsItsProgress) {
    struct Case {
        int32_t minValue, maxValue, progress;
        TGaugeKind kind;
        bool showText;
        Qt::Orientation orientation;
    };
    auto& bar = Shown<QProgressBar>(*form->ggProgress);
    for (const Case& c : {Case{0, 100, 40, gkHorizontalBar, true, Qt::Horizontal},
                          Case{10, 20, 15, gkVerticalBar, false, Qt::Vertical},
                          Case{0, 50, 50, gkText, true, Qt::Horizontal}}) {
        SCOPED_TRACE(c.progress);
        // Minimum drops to 0 first, so every new maximum is set above the current minimum whatever
        // the previous case left. For example, going from 0..100 to 10..20, the steps are min 0,
        // max 20, then min 10.
        form->ggProgress->SetMinValue(0);
        form->ggProgress->SetMaxValue(c.maxValue);
        form->ggProgress->SetMinValue(c.minValue);
        form->ggProgress->SetProgress(c.progress);
        form->ggProgress->SetKind(c.kind);
        form->ggProgress->SetShowText(c.showText);
        Settle();
        EXPECT_EQ(bar.minimum(), c.minValue);
        EXPECT_EQ(bar.maximum(), c.maxValue);
        EXPECT_EQ(bar.value(), c.progress);
        EXPECT_EQ(bar.orientation(), c.orientation);
        EXPECT_EQ(bar.isTextVisible(), c.showText);
    }
}

// bkOK gives the button its "OK" caption and default status, and a click runs OnClick, logging
// "click btnOK".
TEST_F(GalleryViewTest, ImageButtonsShowTheirGlyphsAndImages) {
    auto& ok = Shown<QPushButton>(*form->btnOK);
    EXPECT_FALSE(ok.icon().isNull());
    EXPECT_EQ(ok.text(), "OK");
    EXPECT_TRUE(ok.isDefault());
    Click(ok, ok.rect().center());
    EXPECT_EQ(form->log, std::vector<std::string>{"click btnOK"});

    auto& locate = Shown<QToolButton>(*form->sbLocate);
    EXPECT_FALSE(locate.icon().isNull());
    EXPECT_FALSE(locate.isChecked());
    Click(locate, locate.rect().center());
    EXPECT_TRUE(form->sbLocate->Down()) << "a button of a group goes down";
    EXPECT_TRUE(locate.isChecked());

    // Both tool buttons take icons from the image list and show no text.
    for (const TToolButton* tool : {form->btnAdd, form->btnFind}) {
        auto& button = Shown<QToolButton>(*tool);
        EXPECT_FALSE(button.icon().isNull());
        EXPECT_EQ(button.toolButtonStyle(), Qt::ToolButtonIconOnly);
    }
    // With no image index the icon goes and the button falls back to its hint text, "查找".
    form->btnFind->SetImageIndex(-1);
    form->btnFind->Invalidate();
    Settle();
    EXPECT_TRUE(Shown<QToolButton>(*form->btnFind).icon().isNull());
    EXPECT_EQ(Shown<QToolButton>(*form->btnFind).text(), QString::fromUtf8("查找"));
}

// The text is two double-byte characters then "A" and "B", 6 bytes in all, while the widget counts
// 4 characters.
TEST_F(GalleryViewTest, AClickInAnEditPutsTheCaretUnderTheMouse) {
    form->edCode->SetText("中文AB"_gb);
    Settle();
    auto& edit = Shown<QLineEdit>(*form->edCode);
    // Wherever the widget puts the boundary after the second character, the model's caret goes
    // there: after four bytes of GB text.
    QPoint between;
    // Scans left to right along the middle row for the first x that the widget maps to character
    // position 2.
    for (int x = 0; x < edit.width() && between.isNull(); ++x)
        if (edit.cursorPositionAt(QPoint(x, edit.height() / 2)) == 2) between = QPoint(x, edit.height() / 2);
    ASSERT_FALSE(between.isNull());
    Click(edit, between);
    EXPECT_EQ(form->ActiveControl(), form->edCode);
    EXPECT_EQ(form->edCode->SelStart(), 4);
    EXPECT_EQ(form->edCode->SelLength(), 0);
    EXPECT_EQ(edit.cursorPosition(), 2);

    // A click near the right edge lands after all four characters: 2 + 2 + 1 + 1 = 6 bytes.
    Click(edit, QPoint(edit.width() - 2, edit.height() / 2));
    EXPECT_EQ(form->edCode->SelStart(), 6);
}

// Adds a database combo box owned by the form, bound to MR001 and mapping four "display tab value"
// items. The destructor cancels the dataset edit that a pick starts, before the base fixture
// deletes the form.
class GalleryComboTest : public GalleryViewTest {
  protected:
    GalleryComboTest() : combo(new TwwDBComboBox(form)) {
        combo->SetParent(form);
        combo->SetBounds(300, 8, 120, 21);
        combo->SetMapList(true);
        combo->SetStyle(csDropDownList);
        combo->Items()->SetText("1:渠道\t1\r\n2:类型\t2\r\n3:地区\t3\r\n4:国家\t4"_gb);
        combo->SetDataSource(form->dsMain);
        combo->SetDataField("MR001");
        Settle();
    }
    ~GalleryComboTest() override { form->cdsMain->Cancel(); }

    QLineEdit& Edit() { return Shown<QLineEdit>(*combo); }
    /// Presses the drop-down button; the list that opens (it goes when it closes).
    QPointer<QListWidget> DropDown() {
        EXPECT_EQ(Edit().actions().size(), 1) << "the drop-down button";
        if (Edit().actions().size() != 1) return nullptr;
        Edit().actions()[0]->trigger();
        Settle();
        return Edit().findChild<QListWidget*>();
    }

    TwwDBComboBox* combo;
};

TEST_F(GalleryComboTest, TheListDropsDownItsItemsAndPicksTheChosenOne) {
    // The current row of the list that opens matches the shown item.
    EXPECT_EQ(Edit().text(), QString::fromUtf8("1:渠道"));
    QPointer<QListWidget> list = DropDown();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isVisible());
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(1)->text(), QString::fromUtf8("2:类型"));
    EXPECT_EQ(list->currentRow(), 0);
    // Picking row 1 changes the text, closes the list and puts the dataset into dsEdit.
    Click(*list->viewport(), list->visualItemRect(list->item(1)).center());
    EXPECT_FALSE(list) << "a pick closes the list";
    EXPECT_EQ(combo->Text(), "2:类型"_gb);
    EXPECT_EQ(form->cdsMain->State(), dsEdit) << "choosing an item edits the record";
    EXPECT_EQ(Edit().text(), QString::fromUtf8("2:类型"));

    list = DropDown();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->currentRow(), 1);
    // Esc closes the list and keeps the previous choice.
    Key(*list, Qt::Key_Escape);
    EXPECT_FALSE(list) << "Esc closes the list";
    EXPECT_EQ(combo->Text(), "2:类型"_gb);
}

// With 4 items, the list shows min(rows, 4) rows plus its frame. For rows = 2 it shows 2 and the
// other 2 scroll; for 4 and 10 it shows all 4 with no scrolling.
TEST_F(GalleryComboTest, TheListShowsDropDownCountRowsAndScrollsTheRest) {
    for (const int rows : {2, 4, 10}) {
        SCOPED_TRACE(rows);
        combo->SetDropDownCount(rows);
        QPointer<QListWidget> list = DropDown();
        ASSERT_TRUE(list);
        const int shown = std::min(rows, 4);
        EXPECT_EQ(list->height(), shown * list->sizeHintForRow(0) + 2 * list->frameWidth());
        EXPECT_EQ(list->verticalScrollBar()->maximum() > 0, rows < 4) << "the rows beyond scroll";
        list->close();
        Settle();
    }
}

// The keys reach the model, which keeps the choice of a box without a clear key and shows the letters
// typed so far as the matched part of the item.
TEST_F(GalleryComboTest, KeysKeepTheChoiceAndShowTheMatchedText) {
    combo->SetShowMatchText(true);
    combo->SetFocus();
    Settle();
    // In a drop-down list style box neither Delete nor Backspace clears the choice.
    for (const int key : {Qt::Key_Delete, Qt::Key_Backspace}) {
        Key(Edit(), key);
        EXPECT_EQ(Edit().text(), QString::fromUtf8("1:渠道"));
    }
    // Typing "3" picks "3:地区". Only the part after the typed letter is selected, so the match
    // shows as the unselected prefix.
    Key(Edit(), Qt::Key_3, "3");
    EXPECT_EQ(Edit().text(), QString::fromUtf8("3:地区"));
    EXPECT_EQ(Edit().selectedText(), QString::fromUtf8(":地区"));
}

TEST_F(GalleryViewTest, APlainComboBoxDropsDownItsDropDownCountRows) {
    auto* combo = new TComboBox(form);
    combo->SetParent(form);
    combo->SetBounds(300, 40, 120, 21);
    combo->SetDropDownCount(3);
    Settle();
    // The model's DropDownCount becomes the Qt combo box's maximum visible items.
    EXPECT_EQ(Shown<QComboBox>(*combo).maxVisibleItems(), 3);
}

TEST_F(GalleryViewTest, AGroupBoxFramesItsControlsUnderItsCaption) {
    auto* group = new TGroupBox(form);
    group->SetParent(form);
    group->SetBounds(300, 40, 150, 60);
    group->SetCaption("方向"_gb);
    auto* forward = new TRadioButton(form);
    forward->SetParent(group);
    forward->SetBounds(8, 16, 100, 17);
    Settle();
    auto& box = Shown<QGroupBox>(*group);
    EXPECT_EQ(box.title(), QString::fromUtf8("方向"));
    // The radio button's widget sits inside the group box at its own bounds, relative to the
    // group.
    EXPECT_EQ(WidgetOf(*form, *forward)->parentWidget(), &box);
    EXPECT_EQ(WidgetOf(*form, *forward)->pos(), QPoint(8, 16));
    group->SetCaption("Origin");
    Settle();
    EXPECT_EQ(box.title(), QString::fromUtf8("Origin"));
}

// Moves to the third record, selects the second list item and fills the edit, then checks that the
// saved file loads as an image.
TEST_F(GalleryViewTest, SavesAScreenshot) {
    form->cdsMain->MoveBy(2);
    form->lvKinds->SetItemIndex(1);
    form->edCode->SetText("A00003");
    Settle();
    const std::string path = SaveScreenshot(*form, "GalleryViewTest");
    EXPECT_FALSE(QPixmap(QString::fromStdString(path)).isNull()) << path;
}

}  // namespace
