// The progress window and the dialog base: the gauge and its painting while the caller works, and
// what a dialog takes over from the window that owns it, its lookups and its Enter key.
#include "framework/forms/QVDialogCF.h"
#include "framework/forms/RadicalCF.h"
#include "framework/forms/ShowStatusCF.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Gauge.h"
#include "platform/vcl/Grid.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/StringGrid.h"
#include "platform/vcl/UserInput.h"
#include "tests/platform/vcl/Headless.h"

#include <gtest/gtest.h>

#include <vector>

namespace framework::testing {
namespace {

// The headless backend, counting the paintings a program asks for between its steps.
class CountingBackend : public platform::HeadlessBackend {
  public:
    // Counts each Update request before passing it on, so a test can count repaints requested
    // between its own steps.
    void Update(platform::TControl& control) override {
        ++updates;
        HeadlessBackend::Update(control);
    }
    int updates = 0;
};

// The status window has no owner, so the fixture frees it itself.
class ShowStatusTest : public HeadlessTest {
  protected:
    ShowStatusTest() : status_(platform::Create<TfrmShowStatus>(nullptr)) {}
    ~ShowStatusTest() override { platform::Free(status_); }

    TfrmShowStatus* status_;
};

// With the range 0..0 the gauge stays hidden, and the text goes to both the caption and the label.
// Finish hides the window. With 0..95 the gauge shows at 0 with maximum 95, and the last form
// event shows the window opened non-modal.
TEST_F(ShowStatusTest, StartShowsTheTextAndTheGaugeOnlyForARange) {
    status_->Start("Export", 0, 0);
    EXPECT_TRUE(status_->Visible());
    EXPECT_FALSE(status_->StatusBar->Visible());
    EXPECT_EQ(status_->Caption(), "Export");
    EXPECT_EQ(status_->Label1->Caption(), "Export");
    status_->Finish();
    EXPECT_FALSE(status_->Visible());

    status_->Start("Export", 0, 95);
    EXPECT_TRUE(status_->StatusBar->Visible());
    EXPECT_EQ(status_->StatusBar->Progress(), 0);
    EXPECT_EQ(status_->StatusBar->MaxValue(), 95);
    ASSERT_FALSE(ui().FormEvents().empty());
    EXPECT_EQ(ui().FormEvents().back().className, "TfrmShowStatus");
    EXPECT_FALSE(ui().FormEvents().back().modal);
}

// 100 steps on a maximum of 95 stop at 95. A later Start with a smaller range resets progress to 0
// and the maximum to 10.
TEST_F(ShowStatusTest, StepsStopAtTheMaximum) {
    status_->Start("Export", 0, 95);
    for (int i = 0; i < 100; ++i) status_->Step();
    EXPECT_EQ(status_->StatusBar->Progress(), 95);
    // A range below the last one is taken too.
    status_->Start("Again", 0, 10);
    EXPECT_EQ(status_->StatusBar->Progress(), 0);
    EXPECT_EQ(status_->StatusBar->MaxValue(), 10);
}

// The Application takes ownership of the counting backend, so a reference is kept for reading the
// count, and the previous backend is put back at the end. 100000 steps allow at most 101 paints:
// one at Start and at most one per percent from 1 to 100. SetProgress then sets position and
// maximum directly.
TEST_F(ShowStatusTest, PaintsAtStartAndThenOnlyWhenTheBarChanges) {
    auto counting = std::make_unique<CountingBackend>();
    CountingBackend& backend = *counting;
    auto previous = platform::Application().SetBackend(std::move(counting));
    status_->Start("Export", 0, 100000);
    EXPECT_EQ(backend.updates, 1) << "painted before the work starts";
    for (int i = 0; i < 100000; ++i) status_->Step();
    // At most once per percent, whatever the number of steps.
    EXPECT_LE(backend.updates, 101);
    status_->SetProgress(10, 40);
    EXPECT_EQ(status_->StatusBar->MaxValue(), 40);
    EXPECT_EQ(status_->StatusBar->Progress(), 10);
    status_->Finish();
    platform::Application().SetBackend(std::move(previous));
}

// A dialog with an edit, a memo and a grid, recording its lookups.
class TfrmProbeDialog : public TfrmQVDialog {
    QVR_CLASS(TfrmProbeDialog, TfrmQVDialog)

  public:
    explicit TfrmProbeDialog(platform::TComponent* owner) : TfrmQVDialog(owner) {
        edFirst = Make<platform::TEdit>("edFirst", 8);
        edSecond = Make<platform::TEdit>("edSecond", 38);
        mmoNote = Make<platform::TMemo>("mmoNote", 68);
        sgCells = Make<platform::TStringGrid>("sgCells", 160);
    }

    void F3Lookup(uint16_t& key, platform::TWinControl* control) override {
        TfrmQVDialog::F3Lookup(key, control);
        lookups.push_back(control);
    }

    platform::TEdit* edFirst;
    platform::TEdit* edSecond;
    platform::TMemo* mmoNote;
    platform::TStringGrid* sgCells;
    std::vector<platform::TWinControl*> lookups;

  private:
    // Creates a control owned and parented by the dialog, at left 8 and 200x24 in size. The given
    // tops place the controls one below another.
    template <class T>
    T* Make(const char* name, int32_t top) {
        auto* control = new T(this);
        control->SetName(name);
        control->SetParent(this);
        control->SetBounds(8, top, 200, 24);
        return control;
    }
};

QVR_PUBLISHED(TfrmProbeDialog, p) {}

// The owner is given a caption and date settings before the dialog is created under it and shown.
// dialog_ is owned by owner_ and is not freed on its own.
class QVDialogTest : public HeadlessTest {
  protected:
    QVDialogTest() : owner_(platform::Create<TfrmRadical>(nullptr)) {
        owner_->SetCaption("PARTNER CLASSES[DEMO]");
        owner_->DateStyle = 4;
        owner_->DateSeparator = ".";
        dialog_ = platform::Create<TfrmProbeDialog>(owner_);
        dialog_->Show();
    }
    ~QVDialogTest() override { platform::Free(owner_); }

    TfrmRadical* owner_;
    TfrmProbeDialog* dialog_;
};

// The dialog shares the owner's broker and copies its date style, separator and caption. It has a
// client width of 394 and a dialog border.
TEST_F(QVDialogTest, TakesOverTheOwnersBrokerDateSettingsAndCaption) {
    EXPECT_EQ(dialog_->Broker, owner_->Broker);
    EXPECT_EQ(dialog_->DateStyle, 4);
    EXPECT_EQ(dialog_->DateSeparator, ".");
    EXPECT_EQ(dialog_->Caption(), "PARTNER CLASSES[DEMO]");
    EXPECT_EQ(dialog_->ClientWidth(), 394);
    EXPECT_EQ(dialog_->BorderStyle(), platform::bsDialog);
}

// Without an owner there is nothing to copy, so Broker is null and DateStyle keeps 1.
TEST_F(QVDialogTest, WithoutAWindowAsOwnerItHasNoBroker) {
    auto* alone = platform::Create<TfrmProbeDialog>(nullptr);
    EXPECT_EQ(alone->Broker, nullptr);
    EXPECT_EQ(alone->DateStyle, 1);
    platform::Free(alone);
}

// Enter moves focus from edFirst to edSecond, but a memo and a string grid each keep the focus.
TEST_F(QVDialogTest, EnterMovesOnExceptInMemosAndGrids) {
    dialog_->edFirst->SetFocus();
    platform::PressKey(platform::VK_RETURN);
    EXPECT_EQ(dialog_->ActiveControl(), dialog_->edSecond);

    dialog_->mmoNote->SetFocus();
    platform::PressKey(platform::VK_RETURN);
    EXPECT_EQ(dialog_->ActiveControl(), dialog_->mmoNote) << "a memo takes its line break";

    dialog_->sgCells->SetFocus();
    platform::PressKey(platform::VK_RETURN);
    EXPECT_EQ(dialog_->ActiveControl(), dialog_->sgCells) << "the grid takes Enter itself";
}

// F3 on edSecond and a WM_F3LOOKUP message carrying edFirst's handle both reach F3Lookup, in that
// order. After the message the base has moved focus to edFirst.
TEST_F(QVDialogTest, LookupKeysAndButtonMessagesReachTheLookups) {
    dialog_->edSecond->SetFocus();
    platform::PressKey(platform::VK_F3);
    platform::SendMessage(dialog_->Handle(), WM_F3LOOKUP, 0, dialog_->edFirst->Handle());
    ASSERT_EQ(dialog_->lookups.size(), 2u);
    EXPECT_EQ(dialog_->lookups[0], dialog_->edSecond);
    EXPECT_EQ(dialog_->lookups[1], dialog_->edFirst);
    EXPECT_EQ(dialog_->ActiveControl(), dialog_->edFirst) << "the base focuses the control";

    // F2 without an overridden lookup keeps the focus where it is.
    platform::PressKey(platform::VK_F2);
    EXPECT_EQ(dialog_->ActiveControl(), dialog_->edFirst);
}

}  // namespace
}  // namespace framework::testing
