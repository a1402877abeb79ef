/*
 * Tests button behaviour on a form owned by the fixture: standard BitBtn kinds, modal results
 * ending ShowModal, close buttons, and speed-button groups. Add creates a control with the form as
 * both owner and parent, so the form frees it and shows it.
 */
#include <gtest/gtest.h>

#include "platform/vcl/BitBtn.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/SpeedButton.h"
#include "platform/vcl/UserInput.h"
#include "tests/platform/vcl/Headless.h"

using namespace platform;

namespace {

class ButtonsTest : public HeadlessTest {
  protected:
    template <class T>
    T* Add() {
        auto* control = new T(&form);
        control->SetParent(&form);
        return control;
    }

    TForm form{nullptr};
};

}  // namespace

// Each kind sets the caption, the modal result and the Default and Cancel flags. The Cancel, No
// and Abort kinds are the ones marked as cancel buttons.
TEST_F(ButtonsTest, BitBtnKindsSetTheStandardButton) {
    struct Case {
        TBitBtnKind kind;
        const char* caption;
        TModalResult result;
        bool isDefault;
        bool isCancel;
    };
    const Case cases[] = {
        {bkOK, "OK", mrOk, true, false},
        {bkCancel, "Cancel", mrCancel, false, true},
        {bkYes, "&Yes", mrYes, true, false},
        {bkNo, "&No", mrNo, false, true},
        {bkAbort, "Abort", mrAbort, false, true},
        {bkRetry, "&Retry", mrRetry, false, false},
        {bkIgnore, "&Ignore", mrIgnore, false, false},
        {bkAll, "&All", mrAll, false, false},
    };
    for (const Case& c : cases) {
        TBitBtn button(nullptr);
        button.SetKind(c.kind);
        EXPECT_EQ(button.Caption(), c.caption);
        EXPECT_EQ(button.ModalResult(), c.result) << c.caption;
        EXPECT_EQ(button.Default(), c.isDefault) << c.caption;
        EXPECT_EQ(button.Cancel(), c.isCancel) << c.caption;
    }
}

TEST_F(ButtonsTest, ModalButtonsEndTheLoopWithTheirResult) {
    auto* ok = Add<TBitBtn>();
    ok->SetKind(bkOK);
    auto* cancel = Add<TBitBtn>();
    cancel->SetKind(bkCancel);
    // Escape presses the Cancel button and Return presses the Default one. The button's modal
    // result then ends ShowModal.
    ui().AddModalStep([](TCustomForm&) { PressKey(VK_ESCAPE); });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    ui().AddModalStep([](TCustomForm&) { PressKey(VK_RETURN); });
    EXPECT_EQ(form.ShowModal(), mrOk);

    // A plain button sets the form's result too, even to mrNone.
    auto* plain = Add<TButton>();
    // mrRetry is set first to show that Click overwrites it with the plain button's own mrNone.
    form.SetModalResult(mrRetry);
    plain->Click();
    EXPECT_EQ(form.ModalResult(), mrNone);
}

TEST_F(ButtonsTest, CloseButtonsCloseTheirForm) {
    auto* close = Add<TBitBtn>();
    close->SetKind(bkClose);
    form.Show();
    ClickControl(*close);
    EXPECT_FALSE(form.Visible());
}

// bold and italic share group index 1. loose keeps group 0, where buttons do not latch.
TEST_F(ButtonsTest, SpeedButtonsOfAGroupExcludeEachOther) {
    auto* bold = Add<TSpeedButton>();
    auto* italic = Add<TSpeedButton>();
    auto* loose = Add<TSpeedButton>();
    bold->SetGroupIndex(1);
    italic->SetGroupIndex(1);
    int clicks = 0;
    loose->OnClick = [&](TObject*) { ++clicks; };
    form.Show();
    ClickControl(*bold);
    ClickControl(*italic);
    EXPECT_FALSE(bold->Down());
    EXPECT_TRUE(italic->Down());
    // Clicking the button that is already down in a group leaves it down.
    ClickControl(*italic);
    EXPECT_TRUE(italic->Down()) << "stays down without AllowAllUp";
    italic->SetAllowAllUp(true);
    ClickControl(*italic);
    EXPECT_FALSE(italic->Down());
    ClickControl(*loose);
    // The program's SetDown on an ungrouped button has no effect and fires no OnClick.
    loose->SetDown(true);
    EXPECT_FALSE(loose->Down()) << "a button of no group never stays down";
    // Only the single ClickControl on loose counted as a click.
    EXPECT_EQ(clicks, 1);
    // A glyph count above the limit is clamped to 4.
    loose->SetNumGlyphs(9);
    EXPECT_EQ(loose->NumGlyphs(), 4);
}
