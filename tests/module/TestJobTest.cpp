// The test job's buttons, which the shell's scripted sessions click: each shows its coded message and
// reports the answer.
#include "tests/module/testjob/TestJobForm.h"

#include "platform/vcl/Button.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/UserInput.h"
#include "tests/framework/forms/FakeManager.h"
#include "tests/platform/vcl/Headless.h"

#include <gtest/gtest.h>

#include <memory>

namespace testjob {
namespace {

using platform::Variant;

struct ButtonCase {
    // Pointer to the button member to click, so each case picks its own button on the fixture's
    // form.
    platform::TButton* TfrmTestJob::*button;
    const char* request;  ///< the catalogue entry asked for
    platform::TMsgDlgType type;
};

class TestJobButtonTest : public HeadlessTest, public ::testing::WithParamInterface<ButtonCase> {
  protected:
    struct FormDeleter {
        // Forms are released through platform::Free instead of delete.
        void operator()(TfrmTestJob* form) const { platform::Free(form); }
    };

    TestJobButtonTest() : form_(platform::Create<TfrmTestJob>(nullptr)) {
        form_->ModulePath = "/opt/qvr/C_PKG/PTCI08C.so";
        // The form gets the fake manager before Initialize and is shown so that its buttons can be
        // clicked.
        form_->Broker->Manager = Variant(manager_);
        form_->Initialize(Variant::ArrayOf({"DEMO", "ZEDuvo65", "ZEDuvo65", 0, ""}));
        form_->Show();
    }

    std::shared_ptr<testshell::FakeManager> manager_ = testshell::FakeManager::Create();
    std::unique_ptr<TfrmTestJob, FormDeleter> form_;
};

TEST_P(TestJobButtonTest, ShowsItsCodedMessage) {
    // The click runs ShowCoded, which asks the manager for the catalogue entry, shows exactly one
    // dialog and writes its answer to lblAnswer.
    ASSERT_TRUE(platform::ClickControl(*((*form_).*GetParam().button)));
    ASSERT_EQ(ui().Dialogs().size(), 1u);
    EXPECT_EQ(ui().Dialogs()[0].dialog.type, GetParam().type);
    EXPECT_EQ(manager_->messageRequests, (std::vector<std::string>{GetParam().request}));
    EXPECT_EQ(form_->lblAnswer->Caption(), "Answer=" + std::to_string(ui().Dialogs()[0].answer));
    // AfterInitialize filled lblStatus from the broker's UserID, CompanyID and ProgramName.
    EXPECT_EQ(form_->lblStatus->Caption(), "DEMO/ZEDuvo65/PARTNER CLASSES");
}

// btnContinue's kind "T" is expected to be requested as an "E" entry and shown as an error, and
// the "Q" kind is expected as a confirmation.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TestJobButtonTest,
    ::testing::Values(ButtonCase{&TfrmTestJob::btnError, "E 000008", platform::mtError},
                      ButtonCase{&TfrmTestJob::btnWarning, "W 000001", platform::mtWarning},
                      ButtonCase{&TfrmTestJob::btnQuestion, "Q 000032", platform::mtConfirmation},
                      ButtonCase{&TfrmTestJob::btnContinue, "E 000007", platform::mtError},
                      ButtonCase{&TfrmTestJob::btnInfo, "I 000032", platform::mtInformation}));

}  // namespace
}  // namespace testjob
