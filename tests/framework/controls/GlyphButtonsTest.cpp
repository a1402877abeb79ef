/*
 * Tests the numbered image library and the buttons that show its images. Every numbered bitmap
 * must load as a strip of square frames, and a speed button picks its glyph by index or shows the
 * number as its caption. A lookup button attached to an edit sits beside it and posts a lookup
 * request for it to the form. The fixture is one edit at (100, 40), 120 by 21, on a shown
 * TLookupForm, which records the controls that lookups are requested for.
 */
#include "framework/controls/AttachedControls.h"
#include "framework/controls/F2Button.h"
#include "framework/controls/GSpeedButton.h"
#include "framework/controls/GlyphLibrary.h"

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "tests/framework/controls/LookupForm.h"
#include "tests/platform/vcl/Headless.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;
using namespace framework;

namespace {

using framework::testing::TLookupForm;

class GlyphButtonsTest : public HeadlessTest {
  protected:
    GlyphButtonsTest() {
        edit = new TEdit(&form);
        edit->SetParent(&form);
        edit->SetBounds(100, 40, 120, 21);
        form.Show();
    }
    TLookupForm form{nullptr};
    TEdit* edit;
};

}  // namespace

// Valid numbers run from 1 to GetMaxBmpID(). A width divisible by the height means whole square
// frames. 0 and one past the end fail to load.
TEST(GlyphLibraryTest, ImagesAreSquareTiledStrips) {
    for (int32_t number = 1; number <= GetMaxBmpID(); ++number) {
        TBitmap image;
        ASSERT_TRUE(LoadBmp(image, number)) << number;
        EXPECT_EQ(image.Width() % image.Height(), 0) << number;
    }
    TBitmap image;
    EXPECT_FALSE(LoadBmp(image, 0));
    EXPECT_FALSE(LoadBmp(image, GetMaxBmpID() + 1));
}

// Index 8 loads, and NumGlyphs is the frame count. An index past the last clears the glyph and
// shows the number as the caption. A negative index keeps the image loaded for 11 but still shows
// "-3". Index 0 clears the glyph.
TEST_F(GlyphButtonsTest, GlyphIndexPicksTheImageOrShowsTheNumber) {
    auto* button = new TGSpeedButton(&form);
    button->SetGlyphIndex(8);
    EXPECT_FALSE(button->Glyph()->Empty());
    EXPECT_EQ(button->Caption(), "");
    EXPECT_EQ(button->NumGlyphs(), button->Glyph()->Width() / button->Glyph()->Height());

    button->SetGlyphIndex(GetMaxBmpID() + 1);
    EXPECT_TRUE(button->Glyph()->Empty());
    EXPECT_EQ(button->Caption(), std::to_string(GetMaxBmpID() + 1));

    button->SetGlyphIndex(11);
    button->SetGlyphIndex(-3);
    EXPECT_FALSE(button->Glyph()->Empty()) << "a failed load keeps the image";
    EXPECT_EQ(button->Caption(), "-3");

    button->SetGlyphIndex(0);
    EXPECT_TRUE(button->Glyph()->Empty());
}

// Attaching places the button at the edit's right, 100 + 120 + 2 = 222, at the same top and 21
// square. A click runs OnClick, focuses the edit and posts its lookup. With the edit disabled, no
// request is recorded.
TEST_F(GlyphButtonsTest, F2ButtonStandsBesideItsControlAndAsksForTheLookup) {
    auto* button = new TF2Button(&form);
    button->SetParent(&form);
    EXPECT_EQ(button->GlyphIndex(), 8);
    EXPECT_TRUE(button->Flat());
    button->SetF2Control(edit);
    EXPECT_EQ(button->BoundsRect(), Bounds(222, 40, 21, 21));
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    button->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(form.lookups, std::vector<TWinControl*>{edit});

    edit->SetEnabled(false);
    button->Click();
    EXPECT_EQ(form.lookups.size(), 1u) << "a disabled control asks for nothing";
}

// A control takes one button: the second attach is refused with one dialog and leaves the second
// button detached. Detaching with nullptr adds no dialog.
TEST_F(GlyphButtonsTest, OneF2ButtonPerControl) {
    auto* first = new TF2Button(&form);
    first->SetParent(&form);
    first->SetF2Control(edit);
    auto* second = new TF2Button(&form);
    second->SetParent(&form);
    second->SetF2Control(edit);
    EXPECT_EQ(second->F2Control(), nullptr);
    EXPECT_EQ(ui().Dialogs().size(), 1u);
    second->SetF2Control(nullptr);
    EXPECT_EQ(ui().Dialogs().size(), 1u) << "none always succeeds";
}

// Freeing the edit clears the button's link, so a later click has no control to ask a lookup for.
TEST_F(GlyphButtonsTest, AButtonForgetsItsFreedControl) {
    auto* button = new TF2Button(&form);
    button->SetParent(&form);
    button->SetF2Control(edit);
    Free(edit);
    EXPECT_EQ(button->F2Control(), nullptr);
    button->Click();
    EXPECT_TRUE(form.lookups.empty());
}
