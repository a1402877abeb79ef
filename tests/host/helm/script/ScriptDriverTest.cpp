// The driver on a form of the test's own, without a job: input as a person gives it, dialogs answered
// and checked, modal forms driven step by step, and the transcript of what held and what did not.
#include "host/helm/script/ScriptDriver.h"

#include "host/helm/Shell.h"
#include "host/helm/script/ScriptBackend.h"
#include "host/helm/script/ScriptParser.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/HeadlessBackend.h"
#include "platform/vcl/MessageDialogs.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/StringGrid.h"
#include "tests/platform/vcl/TestForm.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using namespace helm::script;
using testforms::TTestForm;

// The fixture installs a ScriptBackend as the application's backend and keeps a raw pointer to it.
// The destructor puts back a HeadlessBackend and requires that no form is left open, so a test
// that opens a dialog must free it.
class ScriptDriverTest : public testing::Test {
  protected:
    ScriptDriverTest() {
        auto backend = std::make_unique<ScriptBackend>();
        // The pointer is taken before the move hands ownership to the application.
        backend_ = backend.get();
        platform::Application().SetBackend(std::move(backend));
        form_->Show();
    }
    ~ScriptDriverTest() override {
        platform::Free(form_);
        platform::Application().SetBackend(std::make_unique<platform::HeadlessBackend>());
        EXPECT_EQ(platform::Screen().FormCount(), 0) << "a test left a form behind";
    }

    /// Runs the script; the transcript lands in out_.
    int Run(std::string_view script) {
        // Each Run builds a new driver on the same shell, backend and out_, so the transcript
        // keeps growing until a test clears it with out_.str("").
        ScriptDriver driver(shell_, *backend_, out_);
        return driver.Run(ParseScript(script));
    }
    bool Logged(const std::string& entry) const {
        return std::find(form_->log.begin(), form_->log.end(), entry) != form_->log.end();
    }

    ScriptBackend* backend_;
    helm::Shell shell_{{}, {}};
    std::ostringstream out_;
    // The form is created by its default member initializer, before the constructor body shows it.
    TTestForm* form_ = platform::Create<TTestForm>(nullptr);
};

TEST_F(ScriptDriverTest, InputReachesTheFormAsTheKeyboardAndMouseGiveIt) {
    // The F7 key reaches the menu's shortcut: the log shows "click miEdit", a click the script
    // never makes itself.
    EXPECT_EQ(Run("click miAdd\n"
                  "key F7\n"
                  "click btnQuery\n"
                  "type edName \"资料\"\n"
                  "type edCode \"A01\"\n"
                  "key End,Shift+x,y edCode\n"
                  "expect prop edCode.Text \"A01Xy\"\n"
                  "expect prop frmTest.edName.Text \"资料\"\n"
                  "click tbsBrowse\n"
                  "expect prop tbsBrowse.Visible \"True\"\n"
                  "expect prop tbsHead1.Visible \"False\"\n"
                  "expect prop Status.Panels.Items_3.Text \"0/0\"\n"),
              kScriptPassed)
        << out_.str();
    // A passing run writes nothing to the transcript.
    EXPECT_EQ(out_.str(), "");
    EXPECT_TRUE(Logged("click miAdd"));
    EXPECT_TRUE(Logged("click miEdit"));
    EXPECT_TRUE(Logged("click btnQuery"));
}

TEST_F(ScriptDriverTest, PrintWritesWhatAPropertyReads) {
    EXPECT_EQ(Run("type edName \"资料\"\n"
                  "print frmTest.edName.Text\n"
                  "print Status.Panels.Items_3.Text\n"),
              kScriptPassed);
    // print writes the command followed by the quoted value. An unreadable property is a script
    // error, not a failed expectation.
    EXPECT_EQ(out_.str(), "print frmTest.edName.Text \"资料\"\nprint Status.Panels.Items_3.Text \"0/0\"\n");
    EXPECT_EQ(Run("print edName.NoSuchProperty\n"), kScriptError);
}

TEST_F(ScriptDriverTest, ExpectationsThatDoNotHoldAreReportedAndTheRunGoesOn) {
    // Each expectation that does not hold is reported with its line, and the run goes on to the
    // end, returning kScriptFailed.
    EXPECT_EQ(Run("click miDelete\n"
                  "type edCode \"A\"\n"
                  "expect prop edCode.Text \"B\"\n"
                  "expect dialog Error \"x\"\n"
                  "expect notify 0x130\n"
                  "expect result 1\n"),
              kScriptFailed);
    EXPECT_EQ(out_.str(),
              "FAIL line 1: expected TMenuItem miDelete to take the click, got a component that is hidden, "
              "disabled or out of reach\n"
              "FAIL line 3: expected edCode.Text \"B\", got \"A\"\n"
              "FAIL line 4: expected dialog Error \"x\", got no dialog\n"
              "FAIL line 5: expected notify 0x130, got no notification\n"
              "FAIL line 6: expected result 1, got no job that ended\n");
}

TEST_F(ScriptDriverTest, WhatTheFormDoesNotHaveIsAScriptError) {
    const std::pair<const char*, const char*> cases[] = {
        {"click btnNothing", "ERROR line 2: no component \"btnNothing\" on the form\n"},
        {"expect prop edCode.NoSuch \"\"", "ERROR line 2: edCode has no readable property NoSuch\n"},
        {"click edCode[0,1]", "ERROR line 2: \"edCode\" is no grid\n"},
        {"type btnAdd \"x\"", "ERROR line 2: \"btnAdd\" is no control that takes the focus\n"},
        {"parameter \"x\"", "ERROR line 2: parameter must follow open, before the job shows\n"},
        {"open PTCI08", "ERROR line 2: open needs a login first (login USER COMPANY DB)\n"},
    };
    for (const auto& [line, error] : cases) {
        out_.str("");
        EXPECT_EQ(Run(std::string("click btnAdd\n") + line + "\nclick btnQuery\n"), kScriptError) << line;
        EXPECT_EQ(out_.str(), error) << line;
    }
    EXPECT_FALSE(Logged("click btnQuery")) << "the run stops at a script error";
}

TEST_F(ScriptDriverTest, DialogsAreAnsweredAsScriptedAndPrinted) {
    platform::TModalResult answered = platform::mrNone;
    // The handler keeps the button that answered the dialog.
    form_->btnOK->OnClick = [&](platform::TObject*) {
        answered =
            platform::MessageDlg("Save?\r\nNow", platform::mtConfirmation, {platform::mbYes, platform::mbNo});
    };
    // "answer" is given before the click that raises the dialog. The dialog is printed with its
    // escaped text, and "expect dialog" checks it.
    EXPECT_EQ(Run("answer No\n"
                  "click btnOK\n"
                  "expect dialog Confirmation \"Save?\\r\\nNow\"\n"),
              kScriptPassed);
    EXPECT_EQ(answered, platform::mrNo);
    EXPECT_EQ(out_.str(), "dialog Confirmation Save?\\r\\nNow\n");

    out_.str("");
    // The scripted answer names a button the dialog lacks, so the run fails and the dialog takes
    // its default button, mrYes.
    EXPECT_EQ(Run("answer Retry\nclick btnOK\n"), kScriptFailed);
    EXPECT_EQ(answered, platform::mrYes) << "the default button";
    EXPECT_EQ(out_.str(),
              "dialog Confirmation Save?\\r\\nNow\n"
              "FAIL line 2: expected a dialog with the button Retry, got Confirmation \"Save?\\r\\nNow\"\n");
}

TEST_F(ScriptDriverTest, AModalFormIsDrivenByTheCommandsThatFollow) {
    std::string typed;
    // The handler shows a second form modally. The script commands after the click act on that
    // form until it closes.
    form_->btnOK->OnClick = [&](platform::TObject*) {
        auto* dialog = platform::Create<TTestForm>(nullptr);
        dialog->SetName("frmDialog");
        dialog->btnOK->SetModalResult(platform::mrOk);
        const platform::TModalResult result = dialog->ShowModal();
        typed = dialog->edCode->Text() + " " + std::to_string(result);
        platform::Free(dialog);
    };
    // "type edCode" without a form name goes to the modal form while it is on top, and to form_
    // again once it has closed.
    EXPECT_EQ(Run("click btnOK\n"
                  "type edCode \"inside\"\n"
                  "expect prop frmDialog.edCode.Text \"inside\"\n"
                  "click frmDialog.btnOK\n"
                  "type edCode \"outside\"\n"),
              kScriptPassed)
        << out_.str();
    // The dialog's mrOk result prints as 1.
    EXPECT_EQ(typed, "inside 1");
    EXPECT_EQ(form_->edCode->Text(), "outside");

    // A script that ends while a modal form waits: the form is closed as its window would be.
    EXPECT_EQ(Run("click btnOK\n"), kScriptPassed);
    EXPECT_EQ(typed, " 2");
}

TEST_F(ScriptDriverTest, GridCellsAreClickedByRowAndColumn) {
    // The grid is placed on the tbsHead1 page. In [r,c], r is the row and c the column, counted
    // after the fixed rows and columns: [2,1] gives Row FixedRows+2 and Col FixedCols+1.
    auto* grid = new platform::TStringGrid(form_);
    grid->SetName("sgCells");
    grid->SetParent(form_->tbsHead1);
    grid->SetBounds(0, 100, 400, 200);
    EXPECT_EQ(Run("click sgCells[2,1]\n"), kScriptPassed) << out_.str();
    EXPECT_EQ(grid->Row(), grid->FixedRows() + 2);
    EXPECT_EQ(grid->Col(), grid->FixedCols() + 1);
    // A column given by name is a script error; row 40, outside the grid's rows, is a failed
    // click.
    EXPECT_EQ(Run("click sgCells[0,MR001]\n"), kScriptError);
    EXPECT_EQ(Run("click sgCells[40,1]\n"), kScriptFailed);
}

TEST_F(ScriptDriverTest, HeadlessScreenshotsAreTextDumpsInTheFolderGiven) {
    const testsupport::TempDir folder;
    // The screenshot folder comes in the fourth argument. "screenshot main" writes main.txt there,
    // holding the DumpForm text.
    ScriptDriver driver(shell_, *backend_, out_, {folder.path(), ""});
    EXPECT_EQ(driver.Run(ParseScript("screenshot main\n")), kScriptPassed);
    std::ifstream file(folder.file("main.txt"));
    std::string first;
    std::getline(file, first);
    EXPECT_EQ(first, "TTestForm frmTest Caption=\"Test\"");
}

// With --gui the Qt view paints the controls; the driver's own painting must leave it the controls
// that wait for it, or the window would show an old picture.
TEST_F(ScriptDriverTest, WithAViewTheViewPaintsWhatWaitsForPaint) {
    // The view records, at each ProcessEvents and each Update of the watched control, whether that
    // control still needs painting.
    struct View : platform::HeadlessBackend {
        platform::TControl* watched = nullptr;
        std::vector<bool> pending;
        void ProcessEvents() override { pending.push_back(watched->NeedsPaint()); }
        void Update(platform::TControl& control) override {
            if (&control == watched) pending.push_back(control.NeedsPaint());
        }
    };
    auto view = std::make_unique<View>();
    // seen stays valid after the move because the backend keeps the view alive.
    View& seen = *view;
    seen.watched = form_->edCode;
    backend_->SetView(std::move(view));
    form_->edCode->Invalidate();
    backend_->ProcessEvents();
    form_->edCode->Invalidate();
    backend_->Update(*form_->edCode);
    // Both entries are true: the view still saw edCode waiting for paint when the backend passed
    // on ProcessEvents and Update.
    EXPECT_EQ(seen.pending, (std::vector<bool>{true, true}));
}

}  // namespace
