// Editing in the single-table window: key fields locked while a record is changed, key fields checked
// before the other required fields, a save the server refuses, the run mode that changes a record
// with the shell's values, and what closing returns.
#include "framework/controls/QvrEdit.h"
#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/ToolBar.h"
#include "platform/vcl/UserInput.h"
#include "tests/framework/forms/SingleFormFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace framework::testing {
namespace {

using namespace platform::literals;
using platform::PressKey;
using platform::TypeText;
using platform::Variant;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The command key pressed, the edit state it must lead to, and whether the two key edits are
// enabled in that state; name becomes the test's suffix.
struct KeyLockCase {
    const char* name;
    uint16_t command;
    TEditState state;
    bool keysEnabled;
};

class SingleKeyLockTest : public SingleFormTest, public ::testing::WithParamInterface<KeyLockCase> {};

// The key edits MR001 and MR002 follow keysEnabled, while MR003, OK and Cancel stay enabled for
// both Edit and Add.
TEST_P(SingleKeyLockTest, KeyFieldsCanBeTypedOnlyIntoANewRecord) {
    Start();
    PressKey(GetParam().command);
    ASSERT_EQ(form_->EditState, GetParam().state);
    EXPECT_EQ(form_->edMR001->Enabled(), GetParam().keysEnabled);
    EXPECT_EQ(form_->edMR002->Enabled(), GetParam().keysEnabled);
    EXPECT_TRUE(form_->edMR003->Enabled());
    EXPECT_TRUE(form_->btnOK->Enabled());
    EXPECT_TRUE(form_->miCancel->Enabled());
}

// F7 leads to esEdit with the keys locked; F5 leads to esInsert with them open.
INSTANTIATE_TEST_SUITE_P(Commands, SingleKeyLockTest,
                         ::testing::Values(KeyLockCase{"Edit", platform::VK_F7, esEdit, false},
                                           KeyLockCase{"Add", platform::VK_F5, esInsert, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each refused F12 throws EAbort and adds one dialog. The first dialog names MR002 and moves the
// focus there; only once MR002 holds K1 does the next one name MR004, switching to tbsHead2, where
// MR004 sits. No row is stored for 1/K1.
TEST_F(SingleFormTest, TheKeyIsAskedForBeforeTheOtherRequiredFields) {
    Start();
    PressKey(platform::VK_F5);
    EXPECT_THROW(PressKey(platform::VK_F12), platform::EAbort);
    ASSERT_EQ(DialogTexts().size(), 1u);
    EXPECT_THAT(DialogTexts()[0], StartsWith("MR002 "));
    EXPECT_EQ(form_->ActiveControl(), form_->edMR002);

    TypeText("K1");
    EXPECT_THROW(PressKey(platform::VK_F12), platform::EAbort);
    ASSERT_EQ(DialogTexts().size(), 2u);
    EXPECT_THAT(DialogTexts()[1], StartsWith("MR004 "));
    EXPECT_EQ(form_->pgHead->ActivePage(), form_->tbsHead2);
    EXPECT_EQ(form_->ActiveControl(), form_->edMR004);
    EXPECT_TRUE(form_->SaveFailed);
    EXPECT_EQ(Stored("1", "K1"), "<none>");
}

TEST_F(SingleFormTest, ASaveTheServerRefusesKeepsTheChangeForCorrection) {
    Start();
    ASSERT_EQ(F("MR002")->AsString(), "DIR");
    PressKey(platform::VK_F7);
    // The record's row is removed behind the form after editing starts, so the save has no row to
    // update.
    Execute("DELETE FROM CMSMR WHERE MR001 = '1' AND MR002 = 'DIR'");
    form_->pgHead->SetActivePage(form_->tbsHead2);
    form_->edMR004->SetFocus();
    TypeText("changed");
    PressKey(platform::VK_F12);

    // After the refusal the form stays in esEdit, with cdsMain still in dsEdit, so the typed text
    // is kept for a retry; the removed row is not written back.
    EXPECT_THAT(DialogTexts(), Contains(StartsWith("保存失败!"_gb)));
    EXPECT_EQ(form_->EditState, esEdit);
    EXPECT_EQ(form_->dm()->cdsMain->State(), platform::dsEdit);
    EXPECT_TRUE(form_->SaveFailed);
    EXPECT_EQ(Stored("1", "DIR"), "<none>");
}

// A save the server cannot make at all (its database busy, its disk full, here its table gone) shows
// the server's reason before the general message, and the change stays for a retry.
TEST_F(SingleFormTest, ASaveThatFailsAsAWholeSaysWhy) {
    Start();
    PressKey(platform::VK_F7);
    form_->pgHead->SetActivePage(form_->tbsHead2);
    form_->edMR004->SetFocus();
    TypeText("changed");
    // Dropping the table after the text is typed makes the save fail as a whole rather than for
    // one row.
    Execute("DROP TABLE CMSMR");
    PressKey(platform::VK_F12);

    ASSERT_GE(DialogTexts().size(), 2u);
    // The server's reason is the dialog just before the last one; the ASSERT_GE above guarantees
    // that this index exists.
    EXPECT_THAT(DialogTexts()[DialogTexts().size() - 2], HasSubstr("no such table: CMSMR"));
    EXPECT_THAT(DialogTexts().back(), StartsWith("保存失败!"_gb));
    EXPECT_EQ(form_->EditState, esEdit);
    EXPECT_TRUE(form_->SaveFailed);
}

// Records ReturnCode when the form goes, as the controller does.
void WatchReturnCode(TfrmSingleTest& form, std::shared_ptr<int32_t> code) {
    // The form's own destroy handler is kept and called after ReturnCode is copied, so the form's
    // clean-up still runs. The shared_ptr keeps the copied value alive after the form and this
    // lambda are gone.
    const platform::TNotifyEvent formsOwn = form.OnDestroy;
    form.OnDestroy =
        platform::MakeMethod(&form, "WatchReturnCode", [&form, code, formsOwn](platform::TObject* sender) {
            *code = form.ReturnCode;
            formsOwn(sender);
        });
}

TEST_F(SingleFormTest, ChangingWithTheShellsValuesAppliesThemAndClosesAfterTheSaveWithOne) {
    const auto returned = std::make_shared<int32_t>(0);
    Start([&returned](TfrmSingleTest& form) {
        // The bounds {0,1} and {0,0} give a 2×1 array: element [0,0] holds the field name and
        // [1,0] holds its value.
        Variant presets = Variant::ArrayCreate({{0, 1}, {0, 0}});
        presets.PutElement({0, 0}, "MR003");
        presets.PutElement({1, 0}, "Preset");
        form.RunMode = 8;
        form.ModeParam = presets;
        WatchReturnCode(form, returned);
    });
    // Run mode 8 opens directly in esEdit with the value already in MR003. F12 then saves and
    // closes the form with ReturnCode 1, and the stored text starts with MR003's value.
    ASSERT_EQ(form_->EditState, esEdit);
    EXPECT_EQ(F("MR003")->AsString(), "Preset");
    PressKey(platform::VK_F12);
    EXPECT_FALSE(FormAlive());
    EXPECT_EQ(*returned, 1);
    EXPECT_THAT(Stored("1", "DIR"), StartsWith("Preset/"));
}

TEST_F(SingleFormTest, AQueryWithoutConditionsListsEveryRowAgainAfterACancelledAdd) {
    Start();
    const int rows = form_->dm()->cdsMain->RecordCount();
    ASSERT_GT(rows, 0);
    // The cancelled add leaves an empty list, as the assertion below records.
    PressKey(platform::VK_F5);
    form_->DoCancel(false);
    ASSERT_EQ(form_->dm()->cdsMain->RecordCount(), 0) << "adding starts from an empty list";
    ASSERT_TRUE(form_->miQuery->Enabled());
    // The answer is queued before the click, because the query dialog is modal; OK with no
    // conditions reloads the same number of rows as at the start.
    ui().AddModalStep([](platform::TCustomForm& dialog) { dialog.SetModalResult(platform::mrOk); });
    ASSERT_TRUE(platform::ClickMenuItem(*form_->miQuery));
    EXPECT_EQ(form_->EditState, esBrowse);
    EXPECT_EQ(form_->dm()->cdsMain->RecordCount(), rows);
}

// Closing while browsing frees the form with ReturnCode 2, unlike the 1 a save in run mode 8
// returns.
TEST_F(SingleFormTest, ClosingWhileBrowsingFreesTheFormAndReturnsTwo) {
    const auto returned = std::make_shared<int32_t>(0);
    Start([&returned](TfrmSingleTest& form) { WatchReturnCode(form, returned); });
    form_->Close();
    EXPECT_FALSE(FormAlive());
    EXPECT_EQ(*returned, 2);
}

}  // namespace
}  // namespace framework::testing
