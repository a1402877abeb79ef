// A job driven through its controller: the order of the calls, the notifications recorded, the result
// read when the form goes, and failures of the module turned into the shell's error report.
#include "host/helm/Job.h"

#include "host/helm/JobCodes.h"
#include "platform/vcl/Application.h"
#include "tests/platform/vcl/Headless.h"

#include <gtest/gtest.h>

namespace {

using module::TDLLBaseController;
using platform::Variant;

/// How the next fake controller behaves.
struct FakeSetup {
    bool getControllerThrows = false;
    bool noController = false;
    bool initializeThrows = false;
    // Initialize returns this value; -1 makes the job answer kJobInitializeFailed without a
    // dialog, as the last failure case checks.
    int32_t initializeAnswer = 0;
    bool runModalThrows = false;
};
// FakeGetController and FakeController read this global because the job creates the controller
// itself through the factory pointer, so tests steer it from here. The fixture resets it to these
// defaults.
FakeSetup setup;

/// A controller with a plain form: chains itself into the form's events as a module's controller does.
class FakeController : public TDLLBaseController {
  public:
    // Non-silent FreeForm runs the close handling before the form is freed, so dropping a
    // controller that still has a form closes that form first.
    ~FakeController() override { FreeForm(0); }

    void GetVersion(std::u16string& version) override { version = u"1"; }
    int32_t GetVisible() override { return form_ && form_->Visible() ? -1 : 0; }
    void SetVisible(int16_t value) override {
        if (form_ && value) form_->Show();
    }
    platform::HWND GetHandle() override { return form_ ? form_->Handle() : 0; }
    // Stores the start parameters for the tests and creates the form. It then chains the form's
    // show, hide, close and destroy events to the base controller's Do handlers and calls DoCreate
    // before returning the configured answer.
    int32_t Initialize(const Variant& startParams) override {
        if (setup.initializeThrows) throw platform::EInvalidOperation("The job cannot start");
        start = startParams;
        form_ = platform::Create<platform::TForm>(nullptr);
        form_->SetName("frmFake");
        form_->OnShow = [this](platform::TObject* sender) { DoShow(sender); };
        form_->OnHide = [this](platform::TObject* sender) { DoHide(sender); };
        form_->OnClose = [this](platform::TObject* sender, platform::TCloseAction& action) {
            // Outside a modal loop, closing frees the form, which is how a modeless job ends.
            // Inside ShowModal the action is left alone, and RunModal frees the form afterwards.
            if (!form_->InModalLoop()) action = platform::caFree;
            DoClose(sender, action);
        };
        form_->OnDestroy = [this](platform::TObject* sender) { DoDestroy(sender); };
        DoCreate();
        return setup.initializeAnswer;
    }
    int32_t SetParameter(const Variant& param) override {
        parameter = param;
        return 0;
    }
    int32_t SetRunMode(int32_t mode, int32_t flags, const Variant& param) override {
        runMode = {mode, flags};
        return 0;
    }
    // result is left untouched; the job's result comes from ResultCode and ResultValue, which are
    // set in DoDestroy.
    void RunModal(Variant& result) override {
        if (setup.runModalThrows) throw platform::EInvalidOperation("The modal loop broke");
        form_->ShowModal();
        FreeForm(0);
    }
    void FreeForm(int32_t silent) override {
        if (!form_) return;
        platform::TCloseAction action = platform::caFree;
        // With silent 0, the base controller gets its close notification first; form_ is cleared
        // only in DoDestroy.
        if (silent == 0) DoClose(form_, action);
        platform::Free(form_);
    }
    int32_t GetInformation(Variant&) override { return -1; }
    bool IsFormFreed() override { return form_ == nullptr; }
    void DoDestroy(platform::TObject* sender) override {
        // These are set before the base handler runs, so the values are in place when the destroy
        // is passed on. Clearing form_ afterwards makes IsFormFreed true and makes later FreeForm
        // calls return at once.
        ResultCode = 5;
        ResultValue = "done";
        TDLLBaseController::DoDestroy(sender);
        form_ = nullptr;
    }

    // These are static because the job owns the controller object; tests read what it was given
    // through the class.
    static inline Variant start;
    static inline Variant parameter;
    static inline std::pair<int32_t, int32_t> runMode;

  private:
    platform::TForm* form_ = nullptr;
};

// The factory handed to each Job raises, gives null or gives a fresh controller, as setup says.
TDLLBaseController* FakeGetController() {
    if (setup.getControllerThrows) throw platform::EInvalidOperation("No controller class");
    return setup.noController ? nullptr : new FakeController;
}

class JobTest : public HeadlessTest {
  protected:
    JobTest() {
        setup = {};
        // Records every notification code, so heard_ can be compared with job_.Notifications().
        job_.SetNotifyListener([this](helm::Job&, int32_t code) { heard_.push_back(code); });
    }

    // Declared first: a job still running at the end notifies while it is destroyed.
    std::vector<int32_t> heard_;
    helm::Job job_{"FAKE", &FakeGetController};
    // Element 2 is the "D1" that the first test finds in the controller's start parameters.
    const Variant start_ = Variant::ArrayOf({"QV", "C1", "D1", 0, Variant()});
};

TEST_F(JobTest, AModalJobRunsThroughItsWholeLifeAndLeavesItsResult) {
    ASSERT_EQ(job_.Start(Variant("manager"), start_), 0);
    EXPECT_EQ(FakeController::start[2].AsString(), "D1");
    EXPECT_TRUE(job_.SetRunMode(7, 0x1F, Variant()));
    EXPECT_EQ(FakeController::runMode, std::make_pair(7, 0x1F));
    EXPECT_TRUE(job_.SetParameter(Variant::ArrayOf({"FAKE", "1=1"})));
    EXPECT_FALSE(job_.Finished());

    // Nobody acts in the modal loop: the user closes the window.
    EXPECT_TRUE(job_.RunModal());
    EXPECT_TRUE(job_.Finished());
    // A modal run gives six notifications against four for a modeless one, and the listener hears
    // the same codes in the same order.
    EXPECT_EQ(job_.Notifications(), (std::vector<int32_t>{0x100, 0x110, 0x140, 0x120, 0x140, 0x130}));
    EXPECT_EQ(heard_, job_.Notifications());
    EXPECT_EQ(job_.ResultCode(), 5);
    EXPECT_EQ(job_.ResultValue().AsString(), "done");
    EXPECT_EQ(job_.Form(), nullptr);
}

TEST_F(JobTest, AModelessJobEndsWhenItsFormHasFreedItself) {
    ASSERT_EQ(job_.Start(Variant(), start_), 0);
    ASSERT_TRUE(job_.ShowModeless());
    platform::TCustomForm* form = job_.Form();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Name(), "frmFake");
    EXPECT_FALSE(job_.Finished());

    form->Close();
    // Lets whatever the close has queued run before the job is asked whether it has finished.
    platform::Application().ProcessMessages();
    EXPECT_TRUE(job_.Finished());
    EXPECT_EQ(job_.Notifications(), (std::vector<int32_t>{0x100, 0x110, 0x140, 0x130}));
    EXPECT_EQ(job_.ResultCode(), 5);
}

TEST_F(JobTest, FailuresOfTheModuleAreReportedAndAnsweredWithTheirCode) {
    const std::tuple<const char*, FakeSetup, int32_t, const char*> cases[] = {
        {"GetController raises",
         {.getControllerThrows = true},
         helm::kJobNoController,
         "No controller class"},
        {"no controller",
         {.noController = true},
         helm::kJobNoController,
         "The job module gave no controller."},
        {"Initialize raises", {.initializeThrows = true}, helm::kJobInitializeFailed, "The job cannot start"},
        // The form has told the user itself.
        {"Initialize refuses", {.initializeAnswer = -1}, helm::kJobInitializeFailed, nullptr},
    };
    // setup changes per case before a local job is built. The dialog count is taken first, so each
    // case checks only the dialogs it added.
    for (const auto& [what, behaviour, code, report] : cases) {
        setup = behaviour;
        const size_t shown = ui().Dialogs().size();
        helm::Job job("FAKE", &FakeGetController);
        EXPECT_EQ(job.Start(Variant(), start_), code) << what;
        if (report) {
            ASSERT_EQ(ui().Dialogs().size(), shown + 1) << what;
            EXPECT_EQ(ui().Dialogs().back().dialog.text, report) << what;
            EXPECT_EQ(ui().Dialogs().back().dialog.type, platform::mtError) << what;
        } else {
            EXPECT_EQ(ui().Dialogs().size(), shown) << what;
        }
    }
}

TEST_F(JobTest, AJobThatRaisesWhileRunningLeavesTheShellStanding) {
    ASSERT_EQ(job_.Start(Variant(), start_), 0);
    setup.runModalThrows = true;
    // RunModal answers false, and the raised text is shown as a dialog.
    EXPECT_FALSE(job_.RunModal());
    ASSERT_FALSE(ui().Dialogs().empty());
    EXPECT_EQ(ui().Dialogs().back().dialog.text, "The modal loop broke");
    // The controller still owns the form and frees it with the job.
}

}  // namespace
