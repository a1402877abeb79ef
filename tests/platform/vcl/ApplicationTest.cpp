/*
 * Drives the application object in a headless setting and checks each effect through what the test
 * backend records via ui(): the message queue, idle messages, dialogs, the cursor, shell and
 * clipboard requests, and modal loops. TLookupForm logs the custom messages it handles into
 * received, so the order of sent and posted delivery can be compared. ShowLoggingBackend writes
 * into that same vector, so screen updates appear in line with the messages. A test that swaps the
 * backend keeps the one it replaced and puts it back at its end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Clipboard.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/MessageDialogs.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/Shell.h"
#include "tests/platform/vcl/Headless.h"

using namespace platform;

namespace {

class ApplicationTest : public HeadlessTest {};

/// Handles the lookup messages of the maintenance forms: WM_USER+10 carries a control's handle.
class TLookupForm : public TForm {
    QVR_CLASS(TLookupForm, TForm)

  public:
    using TForm::TForm;

    // Messages WM_USER+10 to WM_USER+13 stop here and never reach TForm::WndProc. Each logs its
    // offset from WM_USER and the name of the control whose handle is in LParam, or "-" when no
    // control has that handle. A Result of 1 is what SendMessage hands back to its caller.
    void WndProc(TMessage& message) override {
        if (message.Msg >= WM_USER + 10 && message.Msg <= WM_USER + 13) {
            // A message posted before its control was freed still arrives, but the lookup then
            // finds nothing and the log gets "-".
            TWinControl* control = FindControl(static_cast<HWND>(message.LParam));
            received.push_back(std::to_string(message.Msg - WM_USER) + " " +
                               (control ? control->Name() : "-"));
            message.Result = 1;
            return;
        }
        TForm::WndProc(message);
    }

    // Kept in arrival order, because the tests compare the whole vector.
    std::vector<std::string> received;
};

QVR_PUBLISHED(TLookupForm, p) {}

}  // namespace

// SendMessage is delivered at once, while PostMessage waits for ProcessMessages. So the sent 10 is
// logged before the 11 that was posted earlier.
TEST_F(ApplicationTest, PostedMessagesWaitForProcessing) {
    TLookupForm form(nullptr);
    auto* edit = new TWinControl(&form);
    edit->SetName("edCode");
    edit->SetParent(&form);
    // The post only queues the message: received stays empty until the queue is processed.
    EXPECT_TRUE(PostMessage(form.Handle(), WM_USER + 11, 0, edit->Handle()));
    EXPECT_TRUE(form.received.empty());
    EXPECT_EQ(SendMessage(form.Handle(), WM_USER + 10, 0, edit->Handle()), 1);
    Application().ProcessMessages();
    EXPECT_EQ(form.received, (std::vector<std::string>{"10 edCode", "11 edCode"}));

    // A message whose window or control is gone by then is dropped or finds nothing.
    PostMessage(form.Handle(), WM_USER + 12, 0, edit->Handle());
    // The handle is copied before Free so the checks below can still use it once the control is
    // gone.
    const HWND editHandle = edit->Handle();
    Free(edit);
    EXPECT_EQ(FindControl(editHandle), nullptr);
    // Posting and sending to a freed handle both fail: PostMessage returns false and SendMessage
    // returns 0, so neither adds to the log.
    EXPECT_FALSE(PostMessage(editHandle, WM_USER + 10, 0, 0));
    EXPECT_EQ(SendMessage(editHandle, WM_USER + 10, 0, 0), 0);
    Application().ProcessMessages();
    // The 12 queued while the edit still lived is delivered to the form, whose lookup of the freed
    // handle finds nothing.
    EXPECT_EQ(form.received.back(), "12 -");
}

namespace {

/// Writes into the form's log when the screen is brought up to date.
class ShowLoggingBackend : public HeadlessBackend {
  public:
    explicit ShowLoggingBackend(std::vector<std::string>& log) : log_(log) {}
    void ShowPending() override { log_.push_back("shown"); }

  private:
    // The backend only references this vector and does not own it, so the vector must outlive the
    // backend. The test puts the previous backend back before the form goes.
    std::vector<std::string>& log_;
};

}  // namespace

// The idle 11 was queued first, yet it runs only after the posted 10 and after ShowPending, so the
// log reads 10, shown, 11.
TEST_F(ApplicationTest, IdleMessagesComeAfterTheScreenShowsThePostedOnes) {
    TLookupForm form(nullptr);
    // SetBackend returns the backend it replaces, kept here so the end of the test can restore it.
    std::unique_ptr<UiBackend> headless =
        Application().SetBackend(std::make_unique<ShowLoggingBackend>(form.received));
    EXPECT_TRUE(Application().PostIdleMessage(form.Handle(), WM_USER + 11, 0, 0));
    EXPECT_TRUE(PostMessage(form.Handle(), WM_USER + 10, 0, 0));
    Application().ProcessMessages();
    EXPECT_EQ(form.received, (std::vector<std::string>{"10 -", "shown", "11 -"}));

    // Nothing idle: the screen is left to the backend's own pace.
    form.received.clear();
    // With no idle message queued, ProcessMessages does not call ShowPending, so "shown" is
    // missing from the log.
    PostMessage(form.Handle(), WM_USER + 12, 0, 0);
    Application().ProcessMessages();
    EXPECT_EQ(form.received, (std::vector<std::string>{"12 -"}));
    Application().SetBackend(std::move(headless));
}

// Passes as long as processing neither throws nor crashes: the WM_CLOSE queued for the form is
// dropped once the form is freed.
TEST_F(ApplicationTest, PostedCloseToAFreedFormIsDropped) {
    auto* form = new TForm(nullptr);
    form->Show();
    PostMessage(form->Handle(), WM_CLOSE, 0, 0);
    Free(form);
    Application().ProcessMessages();
}

// The caption follows the dialog type. mtCustom has no standard caption and takes the application
// title set just above. In every case here, the default button is the first button listed.
TEST_F(ApplicationTest, MessageDialogsTakeTheStandardCaptionAndDefaultButton) {
    Application().SetTitle("PTCI08");
    struct Case {
        TMsgDlgType type;
        TMsgDlgButtons buttons;
        const char* caption;
        TMsgDlgBtn defaultButton;
    };
    const Case cases[] = {
        {mtWarning, {mbOK, mbCancel}, "Warning", mbOK},
        {mtError, {mbOK}, "Error", mbOK},
        {mtInformation, {mbYes, mbNo}, "Information", mbYes},
        {mtConfirmation, {mbRetry, mbCancel}, "Confirm", mbRetry},
        {mtCustom, {mbAbort, mbIgnore}, "PTCI08", mbAbort},
    };
    for (const Case& c : cases) {
        const MessageDialog dialog("text", c.type, c.buttons);
        EXPECT_EQ(dialog.caption, c.caption);
        // The caption is streamed so a failure shows which case went wrong.
        EXPECT_EQ(dialog.defaultButton, c.defaultButton) << c.caption;
    }
}

// The first call has no queued answer and falls back to its default, mbYes, giving mrYes. A queued
// answer that is not among the dialog's buttons, such as mrRetry for Yes/No, throws
// EInvalidOperation.
TEST_F(ApplicationTest, DialogsAreAnsweredFromTheQueueOrByTheirDefaultButton) {
    EXPECT_EQ(MessageDlg("Save?", mtConfirmation, {mbYes, mbNo, mbCancel}), mrYes);
    ui().AnswerNextDialog(mrNo);
    EXPECT_EQ(MessageDlg("Save?", mtConfirmation, {mbYes, mbNo, mbCancel}), mrNo);
    ui().AnswerNextDialog(mrRetry);
    EXPECT_THROW(MessageDlg("Save?", mtConfirmation, {mbYes, mbNo}), EInvalidOperation);

    MessageDialog dialog("\xB1\xA3\xB4\xE6", mtWarning, {mbOK});
    // The caption and font charset are changed after construction, and the recorded copy below
    // must carry them unchanged.
    dialog.caption = "frmTest";
    dialog.Font().SetCharset(136);
    ShowMessageDialog(dialog);
    // Four calls were made and three are recorded. The last recorded one is answered with mrOk,
    // the result of its only button.
    ASSERT_EQ(ui().Dialogs().size(), 3u);
    const auto& shown = ui().Dialogs().back();
    EXPECT_EQ(shown.dialog.caption, "frmTest");
    EXPECT_EQ(shown.dialog.Font().Charset(), 136);
    EXPECT_EQ(shown.answer, mrOk);
}

// The button-set bits choose the buttons and the icon bits choose the type, with no icon giving
// mtCustom. MB_DEFBUTTONn picks the n-th button. Naming a button past the end falls back to the
// first, so YESNO with DEFBUTTON3 gives mbYes. The caption is always the one passed in.
TEST_F(ApplicationTest, MessageBoxFlagsChooseButtonsIconAndDefault) {
    struct Case {
        uint32_t flags;
        TMsgDlgButtons buttons;
        TMsgDlgType type;
        TMsgDlgBtn defaultButton;
    };
    const Case cases[] = {
        {MB_OK | MB_ICONERROR, {mbOK}, mtError, mbOK},
        {MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2, {mbOK, mbCancel}, mtWarning, mbCancel},
        {MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON3, {mbYes, mbNo, mbCancel}, mtConfirmation, mbCancel},
        {MB_ABORTRETRYIGNORE, {mbAbort, mbRetry, mbIgnore}, mtCustom, mbAbort},
        {MB_YESNO | MB_ICONINFORMATION | MB_DEFBUTTON3, {mbYes, mbNo}, mtInformation, mbYes},
        {MB_RETRYCANCEL, {mbRetry, mbCancel}, mtCustom, mbRetry},
    };
    for (const Case& c : cases) {
        const MessageDialog dialog = MessageBoxDialog("text", "Error!!", c.flags);
        EXPECT_EQ(dialog.buttons, c.buttons) << c.flags;
        EXPECT_EQ(dialog.type, c.type) << c.flags;
        EXPECT_EQ(dialog.defaultButton, c.defaultButton) << c.flags;
        EXPECT_EQ(dialog.caption, "Error!!");
    }
    // With no queued answer, MessageBox returns IDOK, the value of its only button.
    EXPECT_EQ(Application().MessageBox("gone", "Error!!", MB_OK | MB_ICONERROR), IDOK);
}

// ScopedCursor shows the hour glass while it lives and puts back the earlier cursor when
// destroyed, so the exception still restores crArrow.
TEST_F(ApplicationTest, ScopedCursorRestoresTheCursorAlsoOnErrors) {
    Screen().SetCursor(crArrow);
    try {
        ScopedCursor busy;
        EXPECT_EQ(Screen().Cursor(), crHourGlass);
        throw EAbort();
    } catch (const EAbort&) {
    }
    EXPECT_EQ(Screen().Cursor(), crArrow);
    Screen().SetCursor(crDefault);
    // The backend logs every cursor change in order: the initial set, busy, the restore, then the
    // final set.
    EXPECT_EQ(ui().Cursors(), (std::vector<TCursor>{crArrow, crHourGlass, crArrow, crDefault}));
}

// Beep, shell open and properties requests all land in the backend. The backend records each
// request as a "verb target" string, and a call with no verb is recorded as open.
TEST_F(ApplicationTest, ShellClipboardAndBeepGoThroughTheBackend) {
    Beep();
    EXPECT_TRUE(ShellOpen("/tmp/PTCI08_20240101.xls"));
    EXPECT_TRUE(ShellOpen("http://example.com/help", "open"));
    EXPECT_TRUE(OpenFileProperties("/opt/qvr/PTCI08C.so"));
    Clipboard().SetAsText("MR001");
    EXPECT_EQ(Clipboard().AsText(), "MR001");
    EXPECT_EQ(ui().Beeps(), 1);
    EXPECT_EQ(ui().ShellRequests(),
              (std::vector<std::string>{"open /tmp/PTCI08_20240101.xls", "open http://example.com/help",
                                        "properties /opt/qvr/PTCI08C.so"}));
}

// A modal step runs inside the ShowModal loop and receives the modal form. A dialog raised there
// still takes the queued answer, and SetModalResult ends the loop with that result.
TEST_F(ApplicationTest, AModalStepCanAnswerADialogOfTheModalForm) {
    TForm form(nullptr);
    form.SetName("frmOptions");
    ui().AddModalStep([](TCustomForm& modal) {
        if (MessageDlg("Apply?", mtConfirmation, {mbYes, mbNo}) == mrNo) modal.SetModalResult(mrCancel);
    });
    ui().AnswerNextDialog(mrNo);
    EXPECT_EQ(form.ShowModal(), mrCancel);
    // front() is the dialog raised by the step, since nothing else in this test showed one.
    EXPECT_EQ(ui().Dialogs().front().dialog.text, "Apply?");
}

// Terminate called from within a modal loop must end ShowModal with mrCancel and leave the form
// hidden. EXPECT_EXIT runs the block in a child process, and its exit code is 0 only when both
// conditions hold.
TEST_F(ApplicationTest, TerminateEndsModalLoops) {
    EXPECT_EXIT(
        {
            TForm form(nullptr);
            ui().AddModalStep([](TCustomForm&) { Application().Terminate(); });
            std::exit(form.ShowModal() == mrCancel && !form.Visible() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
