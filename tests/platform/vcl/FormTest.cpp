/*
 * Tests the form life cycle on the headless backend: creation, showing, activation and focus, and
 * closing through OnCloseQuery and OnClose with each close action. It also covers modal loops
 * driven by scripted steps, release during a modal loop, activation passing back when a form
 * hides, positioning, client size and painting. Each test uses HeadlessTest, whose backend records
 * form events and dialogs and runs the queued modal steps. Its destructor checks that no form and
 * no scripted item is left over, so every test must free the forms it creates.
 */
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/UserInput.h"
#include "tests/platform/vcl/Headless.h"
#include "tests/platform/vcl/TestForm.h"

using namespace platform;
using namespace testforms;

namespace {

using Log = std::vector<std::string>;

// Adds nothing to HeadlessTest; it exists so that TEST_F can name a fixture for these tests.
class FormTest : public HeadlessTest {};

}  // namespace

TEST_F(FormTest, LifeRunsTheEventsInOrder) {
    // Created on the heap so the test can free it explicitly with Free and watch it go.
    auto* form = Create<TTestForm>(nullptr);
    EXPECT_EQ(form->log, Log{"create"});
    EXPECT_FALSE(form->Visible());

    form->Show();
    EXPECT_TRUE(form->Active());
    EXPECT_EQ(form->ActiveControl(), form->edCode) << "the first tab stop takes the focus";
    EXPECT_TRUE(form->edCode->Focused());

    form->Close();
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(Screen().ActiveForm(), nullptr);
    // The log records the whole life of a modeless form in this order: show, activate, closequery,
    // close, hide, deactivate.
    EXPECT_EQ(form->log, (Log{"create", "show", "activate", "closequery", "close", "hide", "deactivate"}));

    form->log.clear();
    // Alive returns a flag that can still be read after the form is destroyed.
    const auto alive = form->Alive();
    std::vector<std::string> destroyed;
    form->OnDestroy = [&](TObject* sender) {
        destroyed.push_back(static_cast<TTestForm*>(sender)->edCode->Name());
    };
    Free(form);
    EXPECT_FALSE(*alive);
    EXPECT_EQ(destroyed, Log{"edCode"}) << "OnDestroy runs while the form is whole";

    // The backend recorded two events for this form: being shown (not modal), then being hidden.
    ASSERT_EQ(ui().FormEvents().size(), 2u);
    EXPECT_EQ(ui().FormEvents()[0].name, "frmTest");
    EXPECT_TRUE(ui().FormEvents()[0].shown);
    EXPECT_FALSE(ui().FormEvents()[0].modal);
    EXPECT_FALSE(ui().FormEvents()[1].shown);
}

TEST_F(FormTest, CloseActionsDecideWhatClosingDoes) {
    struct Case {
        TCloseAction action;
        bool visibleAfter;
        TWindowState state;
        bool freedAfterMessages;
    };
    // caNone and caMinimize leave the form visible, and caMinimize also minimises it. caHide hides
    // it. caFree leaves it visible, and it is freed only when messages are next processed.
    const Case cases[] = {
        {caNone, true, wsNormal, false},
        {caHide, false, wsNormal, false},
        {caMinimize, true, wsMinimized, false},
        {caFree, true, wsNormal, true},
    };
    for (const Case& c : cases) {
        auto* form = Create<TTestForm>(nullptr);
        form->OnClose = [&](TObject*, TCloseAction& action) { action = c.action; };
        form->Show();
        form->Close();
        EXPECT_EQ(form->Visible(), c.visibleAfter) << c.action;
        EXPECT_EQ(form->WindowState(), c.state) << c.action;
        const auto alive = form->Alive();
        // Freeing for caFree is deferred, so liveness is checked only after processing messages.
        Application().ProcessMessages();
        EXPECT_EQ(!*alive, c.freedAfterMessages) << c.action;
        // Forms still alive are freed here so the fixture's destructor finds no form left behind.
        if (*alive) Free(form);
    }
}

TEST_F(FormTest, CloseQueryCanRefuse) {
    TTestForm form(nullptr);
    form.OnCloseQuery = [](TObject*, bool& canClose) { canClose = false; };
    form.Show();
    form.Close();
    // A refused close leaves the form shown.
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.log, (Log{"show", "activate"}));
}

TEST_F(FormTest, ClosingTheMainFormEndsTheApplication) {
    // The block runs in a child process and exits with 0 only if closing the main form set
    // Terminated while the form stayed visible.
    EXPECT_EXIT(
        {
            TTestForm form(nullptr);
            Application().SetMainForm(&form);
            form.Show();
            form.Close();
            std::exit(Application().Terminated() && form.Visible() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(FormTest, ShowModalEndsWithTheModalResultOfTheClickedButton) {
    TTestForm form(nullptr);
    form.btnOK->SetModalResult(mrOk);
    // The step runs inside the modal loop. It types into the focused edCode, then clicks btnOK,
    // whose modal result ends the loop.
    ui().AddModalStep([](TCustomForm& modal) {
        EXPECT_TRUE(modal.Active());
        auto& test = static_cast<TTestForm&>(modal);
        TypeText("A01");
        EXPECT_TRUE(ClickControl(*test.btnOK));
    });

    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_FALSE(form.Visible());
    EXPECT_FALSE(form.InModalLoop());
    EXPECT_EQ(form.edCode->Text(), "A01");
    EXPECT_EQ(form.log,
              (Log{"show", "activate", "click btnOK", "closequery", "close", "hide", "deactivate"}));
    ASSERT_EQ(ui().FormEvents().size(), 2u);
    EXPECT_TRUE(ui().FormEvents()[0].modal);
}

TEST_F(FormTest, AnUnattendedModalFormIsCancelled) {
    TTestForm form(nullptr);
    // With no scripted step queued, the modal loop ends with mrCancel.
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_FALSE(form.Visible());
}

TEST_F(FormTest, AModalFormThatRefusesToCloseWithoutAScriptRaises) {
    TTestForm form(nullptr);
    form.OnCloseQuery = [](TObject*, bool& canClose) { canClose = false; };
    // The close is refused and no step is left, so ShowModal throws. The form still ends hidden
    // and outside its loop.
    EXPECT_THROW(form.ShowModal(), EInvalidOperation);
    EXPECT_FALSE(form.Visible());
    EXPECT_FALSE(form.InModalLoop());
}

TEST_F(FormTest, ACloseHandlerThatFailsKeepsTheModalFormOpen) {
    // The first close aborts silently, the second fails with an error, the third closes.
    TTestForm form(nullptr);
    // First query aborts silently, second throws and shows an error dialog, third lets the close
    // go through.
    int queries = 0;
    form.OnCloseQuery = [&queries](TObject*, bool&) {
        ++queries;
        if (queries == 1) Abort();
        if (queries == 2) throw EConvertError("no number");
    };
    // Steps run one after another, one for each close attempt.
    ui().AddModalStep([](TCustomForm& modal) { modal.Close(); });
    ui().AddModalStep([&](TCustomForm& modal) {
        EXPECT_TRUE(modal.Visible());
        EXPECT_EQ(modal.ModalResult(), mrNone);
        EXPECT_TRUE(ui().Dialogs().empty()) << "the silent abort shows nothing";
        modal.Close();
    });
    ui().AddModalStep([&](TCustomForm& modal) {
        ASSERT_EQ(ui().Dialogs().size(), 1u);
        EXPECT_EQ(ui().Dialogs()[0].dialog.type, mtError);
        EXPECT_EQ(ui().Dialogs()[0].dialog.text, "no number");
        modal.Close();
    });

    // The third close succeeds with no modal result set, so the result is mrCancel.
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(queries, 3);
    EXPECT_FALSE(form.Visible());
    EXPECT_FALSE(form.InModalLoop());
}

TEST_F(FormTest, ShowModalRefusesAShownForm) {
    TTestForm form(nullptr);
    form.Show();
    EXPECT_THROW(form.ShowModal(), EInvalidOperation);
}

TEST_F(FormTest, ClosingInsideOnShowIsNotLost) {
    TTestForm modal(nullptr);
    modal.OnShow = [&](TObject*) { modal.Close(); };
    // A close requested from OnShow ends the modal loop at once with mrCancel.
    EXPECT_EQ(modal.ShowModal(), mrCancel);

    TTestForm modeless(nullptr);
    modeless.OnShow = [&](TObject*) { modeless.Close(); };
    // The modeless form closes from inside its own OnShow and ends hidden, with no active form.
    modeless.Show();
    EXPECT_FALSE(modeless.Visible());
    EXPECT_EQ(Screen().ActiveForm(), nullptr);
    // The backend never saw the modeless form, so it records nothing for it.
    EXPECT_EQ(ui().FormEvents().size(), 2u);
}

TEST_F(FormTest, AFormReleasedInItsModalLoopLivesUntilTheLoopEnds) {
    auto* form = Create<TTestForm>(nullptr);
    form->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    const auto alive = form->Alive();
    ui().AddModalStep([](TCustomForm& modal) {
        // Release inside the modal loop does not free the form, even after messages are processed.
        modal.Release();
        Application().ProcessMessages();
        modal.SetModalResult(mrOk);
    });

    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_TRUE(*alive);
    // Once the loop has ended, processing messages frees the released form.
    Application().ProcessMessages();
    EXPECT_FALSE(*alive);
}

TEST_F(FormTest, HidingAFormActivatesTheOneBefore) {
    TTestForm first(nullptr);
    TTestForm second(nullptr);
    second.SetName("frmSecond");
    first.Show();
    second.Show();
    EXPECT_EQ(Screen().ActiveForm(), &second);
    // Showing the second form deactivated the first.
    EXPECT_EQ(first.log, (Log{"show", "activate", "deactivate"}));

    second.Hide();
    EXPECT_EQ(Screen().ActiveForm(), &first);
    EXPECT_EQ(first.log.back(), "activate");
}

TEST_F(FormTest, PositionCentresTheFormOnShow) {
    TTestForm form(nullptr);
    form.SetPosition(poScreenCenter);
    form.Show();
    // On a 1024×768 screen a 600×400 form is placed at (212, 184).
    EXPECT_EQ(form.Left(), (1024 - 600) / 2);
    EXPECT_EQ(form.Top(), (768 - 400) / 2);
}

TEST_F(FormTest, ClientAreaLeavesOutFrameCaptionAndMenu) {
    TTestForm form(nullptr);
    // Expected client size is 600 - 8 = 592 by 400 - 8 - 19 - 19 = 354.
    EXPECT_EQ(form.ClientWidth(), 600 - 8);
    EXPECT_EQ(form.ClientHeight(), 400 - 8 - 19 - 19);
    form.SetClientWidth(501);
    form.SetClientHeight(65);
    EXPECT_EQ(form.ClientWidth(), 501);
    EXPECT_EQ(form.ClientHeight(), 65);
    // Aligned controls follow: the status bar at the bottom, the page control fills what is left.
    EXPECT_EQ(form.Status->Top() + form.Status->Height(), 65);
    EXPECT_EQ(form.pgHead->Width(), 501);
}

TEST_F(FormTest, PaintRunsOnPaintWhenMessagesAreProcessed) {
    TTestForm form(nullptr);
    int paints = 0;
    form.OnPaint = [&](TObject*) { ++paints; };
    form.Show();
    // Show only queues the paint; OnPaint runs when messages are processed.
    EXPECT_EQ(paints, 0);
    Application().ProcessMessages();
    EXPECT_EQ(paints, 1);
    Application().ProcessMessages();
    EXPECT_EQ(paints, 1) << "nothing changed";
    // Repaint paints at once, without waiting for messages.
    form.Repaint();
    EXPECT_EQ(paints, 2);
}
