// The Qt view of a maintenance form: what it shows, how it follows the model, and how the user's
// clicks and keys reach the model through the widgets.

#include "QtViewFixture.h"
#include "platform/core/CodePage.h"
#include "platform/core/DesignText.h"
#include "platform/vcl/Charsets.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/UserInput.h"
#include "tests/platform/vcl/TestForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>

using namespace platform;
using namespace platform::literals;
using testforms::TTestForm;

namespace {

// Shows a TTestForm with its controls placed and given _gb captions, settles it before each test
// and deletes it after.
class FormViewTest : public QtViewTest {
  protected:
    FormViewTest() : form(new TTestForm(nullptr)) {
        // The view shows the _gb captions as the UTF-8 text the checks compare against.
        form->SetCaption("分类资料维护"_gb);
        form->edCode->SetBounds(8, 8, 120, 21);
        form->edName->SetBounds(8, 36, 200, 21);
        form->cboKind->SetBounds(8, 64, 120, 21);
        form->chkActive->SetBounds(8, 92, 120, 17);
        form->chkActive->SetCaption("有效"_gb);
        form->btnAdd->SetCaption("新增"_gb);
        form->btnQuery->SetCaption("查询"_gb);
        form->Show();
        Settle();
    }
    ~FormViewTest() override { delete form; }

    // The form's view supplies the menu bar; the other helpers find tab and status labels as
    // children of the controls' widgets.
    QMenuBar& MenuBar() { return *ui().ViewOf(*form)->MenuBar(); }
    QTabBar& Tabs() { return *WidgetOf(*form, *form->pgHead)->findChild<QTabBar*>(); }
    // Collects the status bar's panel labels in child order.
    QStringList StatusTexts() {
        QStringList texts;
        for (QLabel* label : WidgetOf(*form, *form->Status)->findChildren<QLabel*>()) texts << label->text();
        return texts;
    }

    TTestForm* form;
};

TEST_F(FormViewTest, ShowsTheFormWithChineseCaptions) {
    QWidget* window = ui().ViewOf(*form)->Window();
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("分类资料维护"));
    ASSERT_EQ(MenuBar().actions().size(), 2);
    EXPECT_EQ(MenuBar().actions()[0]->text(), QString::fromUtf8("资料(&D)"));
    // The hidden item is left out; the disabled one shows disabled, shortcuts beside the captions.
    const QList<QAction*> items = MenuBar().actions()[0]->menu()->actions();
    // The first menu shows three actions, each caption followed by a tab and its shortcut, for
    // example "新增(&A)\tF5".
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QString::fromUtf8("新增(&A)\tF5"));
    EXPECT_FALSE(items[2]->isEnabled());
    // miToolBar, the first item of the second menu, starts checked; FollowsPropertyChanges
    // unchecks it.
    EXPECT_TRUE(MenuBar().actions()[1]->menu()->actions()[0]->isChecked());
    ASSERT_EQ(Tabs().count(), 2);
    EXPECT_EQ(Tabs().tabText(1), QString::fromUtf8("信息浏览"));
    // Four labels: "浏览", an empty panel, "单据笔数" and the count "0/0".
    EXPECT_EQ(StatusTexts(),
              (QStringList{QString::fromUtf8("浏览"), "", QString::fromUtf8("单据笔数"), "0/0"}));
    EXPECT_EQ(static_cast<QCheckBox*>(WidgetOf(*form, *form->chkActive))->text(), QString::fromUtf8("有效"));
    EXPECT_EQ(WidgetOf(*form, *form->edCode)->geometry(), QRect(8, 8, 120, 21));
}

// Every change is made on the model, and a single Settle brings all the widgets up to date.
TEST_F(FormViewTest, FollowsPropertyChanges) {
    form->edCode->SetText("A01");
    form->chkActive->SetChecked(true);
    form->cboKind->SetItemIndex(2);
    form->btnOK->SetEnabled(false);
    form->edName->SetVisible(false);
    form->miDelete->SetEnabled(true);
    form->miToolBar->SetChecked(false);
    form->tbsBrowse->SetTabVisible(false);
    form->Status->Panels()->Items(1)->SetText("修改"_gb);
    form->edCode->Font()->SetColor(clRed);
    form->edName->SetColor(clAqua);
    Settle();

    EXPECT_EQ(static_cast<QLineEdit*>(WidgetOf(*form, *form->edCode))->text(), "A01");
    // The font colour maps to the Text palette role and the control colour to Base: clRed shows as
    // Qt::red and clAqua as Qt::cyan.
    EXPECT_EQ(WidgetOf(*form, *form->edCode)->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(WidgetOf(*form, *form->edName)->palette().color(QPalette::Base), QColor(Qt::cyan));
    EXPECT_TRUE(static_cast<QCheckBox*>(WidgetOf(*form, *form->chkActive))->isChecked());
    // Item index 2 of cboKind is "Both".
    EXPECT_EQ(static_cast<QComboBox*>(WidgetOf(*form, *form->cboKind))->currentText(), "Both");
    EXPECT_FALSE(WidgetOf(*form, *form->btnOK)->isEnabled());
    EXPECT_FALSE(WidgetOf(*form, *form->edName)->isVisible());
    // miDelete is item 2 of the first menu, the one shown disabled at first.
    EXPECT_TRUE(MenuBar().actions()[0]->menu()->actions()[2]->isEnabled());
    EXPECT_FALSE(MenuBar().actions()[1]->menu()->actions()[0]->isChecked());
    // Hiding tbsBrowse removes its tab and leaves one.
    EXPECT_EQ(Tabs().count(), 1);
    EXPECT_EQ(StatusTexts()[1], QString::fromUtf8("修改"));
}

TEST_F(FormViewTest, ControlsAddedAndFreedAtRunTimeFollow) {
    // A label added after the form is shown gets a widget at the next Settle, and loses it once
    // the label is deleted.
    auto* label = new TLabel(form);
    label->SetParent(form->tbsHead1);
    label->SetBounds(140, 8, 80, 17);
    label->SetCaption("编号"_gb);
    Settle();
    ASSERT_NE(WidgetOf(*form, *label), nullptr);
    EXPECT_EQ(static_cast<QLabel*>(WidgetOf(*form, *label))->text(), QString::fromUtf8("编号"));

    delete label;
    Settle();
    EXPECT_EQ(WidgetOf(*form, *label), nullptr);
}

TEST_F(FormViewTest, DecodesTextsWithTheFontsCharacterSet) {
    // A form converted to BIG5 shows right on a GB system.
    form->chkActive->Font()->SetCharset(CHINESEBIG5_CHARSET);
    form->chkActive->SetCaption(*WideToMultiByte(950, u"資料有效"));
    Settle();
    EXPECT_EQ(static_cast<QCheckBox*>(WidgetOf(*form, *form->chkActive))->text(),
              QString::fromUtf8("資料有效"));
}

TEST_F(FormViewTest, MenusDecodeTheirCaptionsWithTheFontTheyAreDrawnWith) {
    // The screen's menu font is shared by all forms, so its charset is saved here and set back at
    // the end.
    TFont& menuFont = *Screen().MenuFont();
    const TFontCharset charset = menuFont.Charset();
    TMenuItem& data = *form->Menu()->Items()->Items(0);
    // A BIG5 interface on a GB system: the program draws its menus in the BIG5 menu font, whatever
    // the form's font says.
    form->Font()->SetCharset(GB2312_CHARSET);
    menuFont.SetCharset(CHINESEBIG5_CHARSET);
    // While the menu is owner-drawn, captions decode with the menu font's charset, Big5, even
    // though the form's font is GB2312.
    form->Menu()->SetOwnerDraw(true);
    data.SetCaption(*WideToMultiByte(950, u"資料(&D)"));
    form->miAdd->SetCaption(*WideToMultiByte(950, u"新增(&A)"));
    ui().SyncAll();  // menus announce no change; the view's sweep would find it
    Settle();
    EXPECT_EQ(MenuBar().actions()[0]->text(), QString::fromUtf8("資料(&D)"));
    EXPECT_EQ(MenuBar().actions()[0]->menu()->actions()[0]->text(), QString::fromUtf8("新增(&A)\tF5"))
        << "the items below it too";
    // Drawn by the system, the captions are in the process code page.
    form->Menu()->SetOwnerDraw(false);
    // Back in system drawing, a GB caption decodes with the process code page.
    data.SetCaption("资料(&D)"_gb);
    ui().SyncAll();
    Settle();
    EXPECT_EQ(MenuBar().actions()[0]->text(), QString::fromUtf8("资料(&D)"));
    menuFont.SetCharset(charset);
}

TEST_F(FormViewTest, ClicksReachTheModel) {
    QWidget& ok = *WidgetOf(*form, *form->btnOK);
    Click(ok, ok.rect().center());
    QWidget& check = *WidgetOf(*form, *form->chkActive);
    Click(check, check.rect().center());
    QWidget& add = *WidgetOf(*form, *form->btnAdd);
    Click(add, add.rect().center());

    // Each click is logged exactly once.
    EXPECT_EQ(std::count(form->log.begin(), form->log.end(), "click btnOK"), 1);
    EXPECT_EQ(std::count(form->log.begin(), form->log.end(), "click btnAdd"), 1);
    EXPECT_TRUE(form->chkActive->Checked());
    // The model and the widget agree that the check box is now checked.
    EXPECT_TRUE(static_cast<QCheckBox*>(&check)->isChecked());
}

TEST_F(FormViewTest, KeysAndTypingReachTheFocusedControl) {
    form->edCode->SetFocus();
    Settle();
    QWidget& edit = *WidgetOf(*form, *form->edCode);
    EXPECT_TRUE(edit.hasFocus());
    Key(edit, Qt::Key_A, "a");
    Key(edit, Qt::Key_Comma, ",");
    // A key with no key code but with text still types: "中" reaches the model as GB text after
    // "a,".
    Key(edit, Qt::Key_unknown, QString::fromUtf8("中"));
    EXPECT_EQ(form->edCode->Text(), "a,"_gb + "中"_gb);
    EXPECT_EQ(static_cast<QLineEdit&>(edit).text(), QString::fromUtf8("a,中"));

    // Menu shortcuts are the model's: F5 clicks miAdd.
    Key(edit, Qt::Key_F5);
    // F5 is not handled by the edit itself; the model's menu shortcut turns it into a click on
    // miAdd.
    EXPECT_NE(std::find(form->log.begin(), form->log.end(), "click miAdd"), form->log.end());
    // Tab moves the model's focus, and the widget's follows.
    Key(edit, Qt::Key_Tab);
    EXPECT_EQ(form->ActiveControl(), form->edName);
    EXPECT_TRUE(WidgetOf(*form, *form->edName)->hasFocus());
    // Only the focused edit shows its selection.
    form->edCode->SelectAll();
    form->edName->SetText("name");
    form->edName->SelectAll();
    Settle();
    EXPECT_FALSE(static_cast<QLineEdit&>(edit).hasSelectedText());
    EXPECT_EQ(static_cast<QLineEdit*>(WidgetOf(*form, *form->edName))->selectedText(), "name");
}

TEST_F(FormViewTest, TabClicksAskTheModelWhichMayVeto) {
    bool allow = false;
    // The handler sets allowChange from allow. While allow is false, a click on tab 1 leaves both
    // the model's page and the tab bar on the first page.
    form->pgHead->OnChanging = [&allow](TObject*, bool& allowChange) { allowChange = allow; };
    Click(Tabs(), Tabs().tabRect(1).center());
    EXPECT_EQ(form->pgHead->ActivePage(), form->tbsHead1);
    EXPECT_EQ(Tabs().currentIndex(), 0);

    allow = true;
    Click(Tabs(), Tabs().tabRect(1).center());
    EXPECT_EQ(form->pgHead->ActivePage(), form->tbsBrowse);
    EXPECT_EQ(Tabs().currentIndex(), 1);
    // Once tbsBrowse is active, its memo moNote is visible.
    EXPECT_TRUE(WidgetOf(*form, *form->moNote)->isVisible());
}

TEST_F(FormViewTest, MenuActionsClickTheirItems) {
    QMenu& data = *MenuBar().actions()[0]->menu();
    // aboutToShow is emitted by hand, as opening the menu would do, before action 1 is triggered;
    // the log then holds clicks on both MenuItem1 and miEdit.
    emit data.aboutToShow();
    data.actions()[1]->trigger();
    Settle();
    EXPECT_NE(std::find(form->log.begin(), form->log.end(), "click MenuItem1"), form->log.end());
    EXPECT_NE(std::find(form->log.begin(), form->log.end(), "click miEdit"), form->log.end());
}

TEST_F(FormViewTest, TheBorderStyleChoosesTheFrame) {
    // Each case gives a border style, the window type it must produce, and whether the minimum and
    // maximum sizes are pinned equal.
    struct Case {
        TFormBorderStyle style;
        Qt::WindowType type;
        bool fixedSize;
    };
    for (const Case& c : {Case{bsDialog, Qt::Dialog, true}, Case{bsSingle, Qt::Window, true},
                          Case{bsSizeable, Qt::Window, false}, Case{bsToolWindow, Qt::Tool, true},
                          Case{bsSizeToolWin, Qt::Tool, false}}) {
        // Labels any failure with the style being tried.
        SCOPED_TRACE(c.style);
        form->SetBorderStyle(c.style);
        Settle();
        QWidget& window = *ui().ViewOf(*form)->Window();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.windowType(), c.type);
        EXPECT_EQ(window.minimumSize() == window.maximumSize(), c.fixedSize);
        // In every style the window's width equals the form's client width.
        EXPECT_EQ(window.size().width(), form->ClientWidth());
    }
}

TEST_F(FormViewTest, TheWindowFollowsTheWindowStateAndTheFormsPlace) {
    form->SetWindowState(wsMaximized);
    Settle();
    QWidget& window = *ui().ViewOf(*form)->Window();
    EXPECT_TRUE(window.isMaximized());
    form->SetWindowState(wsNormal);
    Settle();
    EXPECT_FALSE(window.isMaximized());

    // SetBounds keeps the size and moves the window to (40, 30).
    form->SetBounds(40, 30, form->Width(), form->Height());
    Settle();
    EXPECT_EQ(window.pos(), QPoint(40, 30));
}

TEST_F(FormViewTest, AScreenCentredFormShowsInTheMiddleOfTheScreen) {
    TForm dialog(nullptr);
    dialog.SetBounds(0, 0, 300, 200);
    dialog.SetBorderStyle(bsDialog);
    dialog.SetPosition(poScreenCenter);
    dialog.Show();
    Settle();
    const QWidget& window = *ui().ViewOf(dialog)->Window();
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // The window is centred with integer division; for example a 1920×1080 screen and a 300×200
    // dialog give (810, 440).
    EXPECT_EQ(window.pos(),
              QPoint((screen.width() - dialog.Width()) / 2, (screen.height() - dialog.Height()) / 2));
}

TEST_F(FormViewTest, SavesAScreenshot) {
    form->edCode->SetText("A01");
    form->edName->SetText("华东客户"_gb);
    form->cboKind->SetItemIndex(0);
    form->Status->Panels()->Items(1)->SetText("修改"_gb);
    Settle();
    // SaveScreenshot returns the path of the file it wrote; the check only asks that the file
    // loads as an image.
    const std::string path = SaveScreenshot(*form, "FormViewTest");
    EXPECT_FALSE(QPixmap(QString::fromStdString(path)).isNull()) << path;
}

}  // namespace
