// The options dialog: what it shows with and without stored settings, what it saves on OK (only
// what changed), its examples, and the window applying the result at once.
#include "framework/data/Brokers.h"
#include "framework/data/SingleCD.h"
#include "framework/display/OptionsCF.h"
#include "framework/kernel/Revision.h"
#include "platform/core/DesignText.h"
#include "platform/vcl/CheckBox.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/UserInput.h"
#include "tests/framework/forms/SingleFormFixture.h"

#include <gtest/gtest.h>

namespace framework::testing {
namespace {

using namespace platform::literals;
using platform::Variant;

class OptionsTest : public SingleFormTest {
  protected:
    // Pointing OptionsDialogClass at TfrmOptions is what RunOptions relies on to get this dialog
    // from the menu; the destructor clears it so that it does not leak into other tests.
    OptionsTest() { OptionsDialogClass = &TfrmOptions::StaticClass(); }
    ~OptionsTest() override { OptionsDialogClass = nullptr; }

    /// The dialog opened from the window's menu; `act` runs inside it (it closes it).
    void RunOptions(const std::function<void(TfrmOptions&)>& act) {
        // The modal step is queued before the click because the dialog runs modally inside
        // ClickMenuItem. The reference dynamic_cast throws std::bad_cast if some other form opens.
        ui().AddModalStep([act](platform::TCustomForm& form) { act(dynamic_cast<TfrmOptions&>(form)); });
        ASSERT_TRUE(platform::ClickMenuItem(*form_->miOptions));
    }
    /// The setting as the server gives it to the window's program; empty when nothing is stored.
    std::string Stored(const char* setting) {
        // Reads through GetUserDefine with the broker's own company, user and program ids, so the
        // result is what the window sees; ToStr turns the variant into text.
        return form_->Broker
            ->CallService("GetUserDefine", Variant::ArrayOf({form_->Broker->CompanyID, form_->Broker->UserID,
                                                             form_->Broker->ProgramID, setting}))
            .ToStr();
    }
    void Store(const char* program, const char* path, const std::string& value) {
        // Writes with SetUserDefine for any program id and path, without going through the dialog,
        // so a test can seed settings before the dialog reads them.
        form_->Broker->CallService(
            "SetUserDefine",
            Variant::ArrayOf({form_->Broker->CompanyID, form_->Broker->UserID, program, path, value}));
    }
    static void Ok(TfrmOptions& dialog) { platform::ClickControl(*dialog.btnOK); }
};

// With nothing stored, every box is expected on except colour management. The revision decides
// whether that box exists at all and which thousand-separator caption is shown.
TEST_F(OptionsTest, WithNothingStoredEveryOptionIsOnButColourManagement) {
    Start();
    RunOptions([](TfrmOptions& dialog) {
        EXPECT_EQ(dialog.Caption(), "选项"_gb);
        EXPECT_EQ(dialog.pgMain->ActivePage(), dialog.tsGeneral);
        EXPECT_TRUE(dialog.chkKeepOnAdd->Checked());
        EXPECT_TRUE(dialog.chkFocusPageOne->Checked());
        // Comparing against kCurrentRevision means the box must exist exactly when the current
        // revision is active.
        EXPECT_EQ(dialog.chkColorManage != nullptr, kCurrentRevision);
        if (dialog.chkColorManage) {
            EXPECT_FALSE(dialog.chkColorManage->Checked());
            EXPECT_TRUE(dialog.chkFastInput->Checked());
        }
        for (auto* box : {dialog.chkNumberThousand, dialog.chkNumberAutoZero, dialog.chkMoneyThousand,
                          dialog.chkMoneyAutoZero})
            EXPECT_TRUE(box->Checked()) << box->Name();
        EXPECT_EQ(dialog.chkNumberThousand->Caption(),
                  kCurrentRevision ? "使用(,)千位分隔符(&U)"_gb : "使用千位分隔符(,)(&U)"_gb);
        EXPECT_TRUE(dialog.pnlNumber->Visible());
        EXPECT_FALSE(dialog.pnlMoney->Visible());
        // Pressing OK without any change must leave both settings unstored, as the checks after
        // the dialog show.
        Ok(dialog);
    });
    EXPECT_EQ(Stored("InputSettings002"), "") << "nothing changed, nothing written";
    EXPECT_EQ(Stored("NumberFieldsSetting"), "");
}

TEST_F(OptionsTest, ExamplesFollowTheNumberSwitchesAndTheCurrencysDecimals) {
    Start();
    RunOptions([](TfrmOptions& dialog) {
        // The quantity example carries three decimals and the money example two.
        EXPECT_EQ(dialog.lblNumberExample->Caption(), "9,999,999.900");
        EXPECT_EQ(dialog.lblMoneyExample->Caption(), "9,999,999.90");
        dialog.pgMain->SetActivePage(dialog.tsDisplay);
        const int32_t row = dialog.lstType->ItemHeight();
        // Clicks 8 pixels from the left and half a row into the second item to select index 1,
        // which swaps the money panel in for the number panel.
        ASSERT_TRUE(platform::ClickControlAt(*dialog.lstType, {8, row + row / 2}));
        EXPECT_EQ(dialog.lstType->ItemIndex(), 1);
        EXPECT_TRUE(dialog.pnlMoney->Visible());
        EXPECT_FALSE(dialog.pnlNumber->Visible());
        platform::ClickControl(*dialog.chkMoneyThousand);
        platform::ClickControl(*dialog.chkMoneyAutoZero);
        // With both money switches off, the example loses its separators and its trailing zero:
        // 9,999,999.90 becomes 9999999.9.
        EXPECT_EQ(dialog.lblMoneyExample->Caption(), "9999999.9");
        platform::ClickControl(*dialog.btnCancel);
    });
}

TEST_F(OptionsTest, OnlyTheChangedOptionsAreSavedAndTheWindowAppliesThemAtOnce) {
    Start();
    // The default is checked first, so the later false reading proves that the dialog changed it.
    ASSERT_TRUE(form_->KeepOnAdd);
    RunOptions([](TfrmOptions& dialog) {
        platform::ClickControl(*dialog.chkKeepOnAdd);
        dialog.pgMain->SetActivePage(dialog.tsDisplay);
        platform::ClickControl(*dialog.chkNumberAutoZero);
        Ok(dialog);
        EXPECT_TRUE(dialog.SaveErrors().empty());
    });
    EXPECT_FALSE(form_->KeepOnAdd);
    EXPECT_TRUE(form_->FocusPageOne);
    EXPECT_FALSE(form_->dm()->QuantityAutoZero);
    EXPECT_TRUE(form_->dm()->MoneyAutoZero);
    // Only the changed item is written under InputSettings002, and InputSettings001, whose options
    // were untouched, stays empty. The number settings, by contrast, are written as one whole
    // document holding every switch.
    EXPECT_EQ(Stored("InputSettings002"),
              "<InputSettings002><IsKeepOnAdd>False</IsKeepOnAdd></InputSettings002>");
    EXPECT_EQ(Stored("InputSettings001"), "");
    EXPECT_EQ(
        Stored("NumberFieldsSetting"),
        "<NumberFieldsSetting Enabled=\"True\">  <QuantityFieldAutoZero>False</QuantityFieldAutoZero>  "
        "<QuantityFieldThousand>True</QuantityFieldThousand>  <MoneyFieldAutoZero>True</MoneyFieldAutoZero>  "
        "<MoneyFieldThousand>True</MoneyFieldThousand></NumberFieldsSetting>");

    // The next time the dialog shows what was saved.
    RunOptions([](TfrmOptions& dialog) {
        EXPECT_FALSE(dialog.chkKeepOnAdd->Checked());
        EXPECT_FALSE(dialog.chkNumberAutoZero->Checked());
        // With quantity auto zero off, the example keeps its separators but drops trailing zeros:
        // 9,999,999.900 becomes 9,999,999.9.
        EXPECT_EQ(dialog.lblNumberExample->Caption(), "9,999,999.9");
        platform::ClickControl(*dialog.btnCancel);
    });
}

// A general option stored as lower-case "true" must read as unchecked, while MoneyFieldThousand
// "true" reads as checked and QuantityFieldThousand "no" reads as unchecked.
TEST_F(OptionsTest, TrueInSmallLettersCountsForNumbersButNotForTheGeneralOptions) {
    Start();
    Store("********************", "InputSettings001/IsFocusPageOne", "true");
    Store("********************", ".",
          "<NumberFieldsSetting><MoneyFieldThousand>true</MoneyFieldThousand>"
          "<QuantityFieldThousand>no</QuantityFieldThousand></NumberFieldsSetting>");
    RunOptions([](TfrmOptions& dialog) {
        EXPECT_FALSE(dialog.chkFocusPageOne->Checked());
        EXPECT_TRUE(dialog.chkMoneyThousand->Checked());
        EXPECT_FALSE(dialog.chkNumberThousand->Checked());
        EXPECT_TRUE(dialog.chkNumberAutoZero->Checked()) << "a missing item keeps its default";
        Ok(dialog);
    });
}

}  // namespace
}  // namespace framework::testing
