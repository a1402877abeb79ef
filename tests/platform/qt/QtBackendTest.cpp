// The Qt backend: modal loops, message boxes, posted messages and the cursor, with the model's
// semantics.

#include "QtViewFixture.h"
#include "platform/core/CodePage.h"
#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/qt/ControlView.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Charsets.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Gauge.h"
#include "platform/vcl/MessageDialogs.h"
#include "platform/vcl/Screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <string>

using namespace platform;
using namespace platform::literals;

namespace {

using QtBackendTest = QtViewTest;

// Runs `act` on the modal widget once it shows.
void WhenModalShows(std::function<void(QWidget&)> act) {
    // The timer has no parent, so it outlives this function; it deletes itself with deleteLater
    // only once a modal widget exists. Until then it polls every 10 ms from whichever loop is
    // running, including the nested loop of the modal dialog itself.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // The timer is stopped before `act` runs, so the action runs once even when `act`
            // itself turns the event loop.
            timer->stop();
            timer->deleteLater();
            act(*modal);
        }
    });
    timer->start();
}

// Press and release go synchronously to the given widget rather than through focus, so the test
// chooses which widget sees the key.
void PressKey(QWidget& widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

// Counts the paint events of a widget while it lives.
class PaintCounter : public QObject {
  public:
    // Qt drops the filter when either object goes.
    PaintCounter(QWidget& widget, int& paints) : paints_(paints) { widget.installEventFilter(this); }

    // Paints are only counted: returning false leaves the event to the widget, which still paints.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints_;
        return false;
    }

  private:
    // This is a reference to the test's counter, so that int must outlive this filter.
    int& paints_;
};

// The button of a message box that shows `caption`.
QAbstractButton* Captioned(QMessageBox& box, const QString& caption) {
    // The match is on the exact shown text, mnemonic ampersand included, so "&No" and "No" are
    // different captions; it returns nullptr when no button matches.
    for (QAbstractButton* button : box.buttons())
        if (button->text() == caption) return button;
    return nullptr;
}

QStringList Captions(QMessageBox& box) {
    QStringList captions;
    for (QAbstractButton* button : box.buttons()) captions << button->text();
    return captions;
}

// The action reads the box while it is up, then clicks Cancel. ShowMessageDialog returns only once
// that click ends the modal loop, so mrCancel shows that the pressed button maps back to the
// model's result.
TEST_F(QtBackendTest, MessageBoxShowsTheDialogAndAnswersTheButtonPressed) {
    MessageDialog dialog("保存修改吗?"_gb, mtConfirmation, {mbYes, mbNo, mbCancel});
    dialog.caption = "确认"_gb;
    dialog.defaultButton = mbNo;
    QString caption;
    QString text;
    bool noIsDefault = false;
    WhenModalShows([&](QWidget& modal) {
        auto& box = dynamic_cast<QMessageBox&>(modal);
        caption = box.windowTitle();
        text = box.text();
        // The model's defaultButton is mbNo, so the box's default must be the button captioned
        // "&No".
        noIsDefault = box.defaultButton() == Captioned(box, "&No");
        Captioned(box, "Cancel")->click();
    });
    EXPECT_EQ(ShowMessageDialog(dialog), mrCancel);
    EXPECT_EQ(caption, QString::fromUtf8("确认"));
    EXPECT_EQ(text, QString::fromUtf8("保存修改吗?"));
    EXPECT_TRUE(noIsDefault);
}

TEST_F(QtBackendTest, AMessageBoxWithoutADefaultButtonIgnoresEnter) {
    MessageDialog dialog("?", mtConfirmation, {mbYes, mbNo, mbCancel});
    dialog.defaultButton = std::nullopt;
    bool anyDefault = true;
    WhenModalShows([&](QWidget& modal) {
        auto& box = dynamic_cast<QMessageBox&>(modal);
        // Both the box's default button and each push button's own default flag are checked, since
        // a QPushButton can be default without the box naming it.
        anyDefault = box.defaultButton() != nullptr;
        for (QAbstractButton* button : box.buttons())
            if (auto* push = qobject_cast<QPushButton*>(button)) anyDefault = anyDefault || push->isDefault();
        // Enter presses nothing, wherever the focus is; Esc answers Cancel.
        PressKey(box, Qt::Key_Return);
        if (QWidget* focused = box.focusWidget()) PressKey(*focused, Qt::Key_Return);
        // Escape comes 20 ms later, so both Return presses have already been handled. If either
        // had pressed a button, the result would not be mrCancel. The timer's context is the box,
        // so the Escape is dropped if the box is gone.
        QTimer::singleShot(20, &box, [&box] { PressKey(box, Qt::Key_Escape); });
    });
    EXPECT_EQ(ShowMessageDialog(dialog), mrCancel);
    EXPECT_FALSE(anyDefault);
}

// Each case sets only the font's charset and, optionally, captions the dialog gives. The expected
// captions follow the charset: English for DEFAULT_CHARSET and Chinese for the two Chinese
// charsets.
TEST_F(QtBackendTest, MessageBoxButtonsSpeakTheLanguageOfTheDialogsFont) {
    struct Case {
        TFontCharset charset;
        std::map<TMsgDlgBtn, std::string> given;
        QStringList captions;
    };
    const Case cases[] = {
        {DEFAULT_CHARSET, {}, {"&Yes", "&No", "Cancel"}},
        {GB2312_CHARSET, {}, {"是(&Y)", "否(&N)", "取消"}},
        {CHINESEBIG5_CHARSET, {}, {"是(&Y)", "否(&N)", "取消"}},
        // Captions the dialog gives win, in the font's code page.
        {CHINESEBIG5_CHARSET, {{mbCancel, *WideToMultiByte(950, u"放棄")}}, {"是(&Y)", "否(&N)", "放棄"}},
    };
    for (const Case& c : cases) {
        // Failures are labelled with the expected captions of the case.
        SCOPED_TRACE(c.captions.join(',').toStdString());
        MessageDialog dialog("?", mtConfirmation, {mbYes, mbNo, mbCancel});
        dialog.Font().SetCharset(c.charset);
        dialog.buttonCaptions = c.given;
        QStringList shown;
        WhenModalShows([&](QWidget& modal) {
            auto& box = dynamic_cast<QMessageBox&>(modal);
            shown = Captions(box);
            // Any button ends the modal loop; the result is not checked here.
            box.buttons().front()->click();
        });
        ShowMessageDialog(dialog);
        // Both lists are sorted, so only the set of captions is compared, not their order in the
        // box.
        shown.sort();
        QStringList wanted = c.captions;
        wanted.sort();
        EXPECT_EQ(shown, wanted);
    }
}

TEST_F(QtBackendTest, ModalFormRunsANestedLoopUntilItsModalResultIsSet) {
    TForm form(nullptr);
    form.SetBounds(100, 100, 300, 200);
    auto* ok = new TButton(&form);
    ok->SetParent(&form);
    ok->SetBounds(10, 10, 75, 25);
    ok->SetModalResult(mrOk);
    bool windowShown = false;
    WhenModalShows([&](QWidget& modal) {
        windowShown = modal.isVisible();
        // The modal widget is the form's window; the button's own widget is found through the
        // backend's view of the form.
        QWidget* button = ui().ViewOf(form)->ViewOf(ok)->Widget();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // A press and release at (5,5), inside the 75x25 button, sent synchronously, act as a
            // left click.
            QMouseEvent event(type, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(button, &event);
        }
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_TRUE(windowShown);
    // Once ShowModal returns, the backend no longer has a view of the form, although the TForm
    // object itself still lives.
    EXPECT_EQ(ui().ViewOf(form), nullptr);
}

TEST_F(QtBackendTest, ClosingTheModalWindowAsksTheModel) {
    // The first close is refused, by the handler's answer or by its silent abort; the second closes.
    const std::function<void(bool&)> refusals[] = {[](bool& canClose) { canClose = false; },
                                                   [](bool&) { Abort(); }};
    // Each refusal is tried on a fresh form, so the query count starts at zero every time.
    for (const auto& refuse : refusals) {
        TForm form(nullptr);
        form.SetBounds(0, 0, 200, 100);
        int queries = 0;
        form.OnCloseQuery = [&](TObject*, bool& canClose) {
            if (++queries == 1) refuse(canClose);
        };
        WhenModalShows([](QWidget& modal) {
            modal.close();
            // The second close is scheduled on the same widget and is dropped if that widget is
            // already gone.
            QTimer::singleShot(20, &modal, [&modal] { modal.close(); });
        });
        // Closing the window, rather than pressing a button with a modal result, yields mrCancel.
        EXPECT_EQ(form.ShowModal(), mrCancel);
        // Two queries show that the refused close left the form open and that the model was asked
        // again.
        EXPECT_EQ(queries, 2);
    }
}

TEST_F(QtBackendTest, PostedMessagesAreDeliveredFromTheQtLoop) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    form.Show();
    ASSERT_TRUE(Application().PostMessage(form.Handle(), WM_CLOSE, 0, 0));
    // Nothing else happens: the backend's own loop must deliver the message (bounded, in case it never does).
    const QDeadlineTimer giveUp(5000);
    // WaitForMoreEvents blocks until something arrives, so the loop does not spin; the deadline
    // caps it at 5 s.
    while (form.Visible() && !giveUp.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_FALSE(form.Visible());
}

// Work that comes after the screen (the record counter's count) finds the screen painted.
TEST_F(QtBackendTest, IdleMessagesComeFromTheQtLoopOnceTheWindowIsPainted) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    auto* button = new TButton(&form);
    button->SetParent(&form);
    button->SetBounds(10, 10, 120, 25);
    button->SetCaption("before");
    form.Show();
    Settle();
    QWidget* widget = WidgetOf(form, *button);
    ASSERT_NE(widget, nullptr);
    int paints = 0;
    // Counting starts after Settle, so the paints of the first show are not counted, only those
    // after the caption change.
    PaintCounter counter(*widget, paints);

    button->SetCaption("after");
    // The idle message is posted after the caption change; the close handler then records the
    // paint count and the text at delivery.
    ASSERT_TRUE(Application().PostIdleMessage(form.Handle(), WM_CLOSE, 0, 0));
    int paintsAtClose = -1;
    QString textAtClose;
    form.OnClose = [&](TObject*, TCloseAction&) {
        paintsAtClose = paints;
        // The text is read from the Qt widget itself, so it reflects what is on screen rather than
        // the model's caption.
        textAtClose = static_cast<QAbstractButton*>(widget)->text();
    };
    const QDeadlineTimer giveUp(5000);
    while (form.Visible() && !giveUp.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(textAtClose, "after");
    // The count starts at -1, so a handler that never ran also fails this check.
    EXPECT_GT(paintsAtClose, 0) << "painted before the idle message came";
}

// A progress window: the program keeps the UI thread busy and asks for painting between its steps.
TEST_F(QtBackendTest, UpdatePaintsNowButDeliversNoMessageOfTheProgram) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    auto* gauge = new TGauge(&form);
    gauge->SetParent(&form);
    gauge->SetBounds(10, 10, 180, 20);
    form.Show();
    Settle();
    auto* bar = dynamic_cast<QProgressBar*>(WidgetOf(form, *gauge));
    ASSERT_NE(bar, nullptr);

    // The close is posted before the progress steps; since the loop never runs between them, it
    // must still be pending afterwards.
    ASSERT_TRUE(Application().PostMessage(form.Handle(), WM_CLOSE, 0, 0));
    for (int percent : {25, 50, 75}) {
        gauge->SetProgress(percent);
        form.Repaint();
        EXPECT_EQ(bar->value(), percent) << "painted without a return to the event loop";
    }
    EXPECT_TRUE(form.Visible()) << "the posted close waits until the program's work is done";
    // Settle lets the pending close run before the fixture's destructor.
    Settle();
}

TEST_F(QtBackendTest, HourglassOverridesTheCursorUntilRestored) {
    {
        // The hourglass overrides the cursor only while this object lives; when the block ends, no
        // override is left.
        ScopedCursor hourglass;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(QtBackendTest, TextExtentMeasuresTheDecodedText) {
    TFont font;
    const TSize one = ui().TextExtent(font, "中"_gb);
    const TSize two = ui().TextExtent(font, "中文"_gb);
    EXPECT_GT(one.cx, 0);
    // Two characters must measure wider than one, and the height must be positive.
    EXPECT_GT(two.cx, one.cx);
    EXPECT_GT(one.cy, 0);
}

}  // namespace
