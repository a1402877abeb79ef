// The root of every window: the disabled look of glyph buttons, and the preparation of a form's
// controls when it is created.
#include "framework/forms/DisabledGlyph.h"
#include "framework/forms/QVForm.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/SpeedButton.h"
#include "tests/platform/vcl/Headless.h"

#include <gtest/gtest.h>

namespace framework::testing {
namespace {

using platform::TBitmap;
using platform::TColor;

constexpr TColor kTransparent = 0xFF00FF;
constexpr TColor kLight = 0xE0E0E0;
constexpr TColor kDarkPixel = 0x202020;

// A 5 by 5 image on the transparent colour with a light 3 by 3 square whose centre is dark.
void MakeSquare(TBitmap& bitmap) {
    bitmap.SetSize(5, 5);
    bitmap.Fill(kTransparent);
    bitmap.SetTransparentColor(kTransparent);
    for (int y = 1; y <= 3; ++y)
        for (int x = 1; x <= 3; ++x) bitmap.SetPixel(x, y, kLight);
    bitmap.SetPixel(2, 2, kDarkPixel);
}

TEST(DisabledGlyphTest, EmbossesDarkAndEdgePixels) {
    TBitmap source;
    MakeSquare(source);
    // All light: the shape is the square's border, whose pixels touch the transparent area.
    source.SetPixel(2, 2, kLight);
    TBitmap disabled;
    MakeDisabledGlyph(source, disabled);
    ASSERT_EQ(disabled.Width(), 5);
    EXPECT_EQ(disabled.Pixel(0, 0), platform::clBtnFace);
    EXPECT_EQ(disabled.Pixel(1, 1), platform::clBtnShadow);
    // The light centre is neither dark nor on the edge: only the highlight below its neighbour.
    EXPECT_EQ(disabled.Pixel(2, 2), platform::clBtnHighlight);
    EXPECT_EQ(disabled.Pixel(4, 4), platform::clBtnHighlight) << "one pixel down and right";
    EXPECT_EQ(disabled.Pixel(4, 0), platform::clBtnFace);
}

TEST(DisabledGlyphTest, DarkPixelsInsideAShapeAreEmbossedToo) {
    TBitmap source;
    MakeSquare(source);
    TBitmap disabled;
    MakeDisabledGlyph(source, disabled);
    EXPECT_EQ(disabled.Pixel(2, 2), platform::clBtnShadow);
}

TEST(DisabledGlyphTest, AddsTheDisabledImageBesideTheSource) {
    TBitmap glyph;
    MakeSquare(glyph);
    AddDisabledGlyph(glyph);
    ASSERT_EQ(glyph.Width(), 10);
    EXPECT_EQ(glyph.Pixel(2, 2), kDarkPixel);
    EXPECT_EQ(glyph.Pixel(6, 1), platform::clBtnShadow);
    EXPECT_EQ(glyph.Pixel(5, 0), kTransparent);
    EXPECT_EQ(glyph.TransparentColor(), kTransparent);
}

class QVFormTest : public HeadlessTest {};

TEST_F(QVFormTest, GlyphButtonsWithOneImageGetADisabledOne) {
    auto* form = platform::Create<TQVForm>(nullptr);
    auto* single = new platform::TSpeedButton(form);
    auto* strip = new platform::TSpeedButton(form);
    TBitmap glyph;
    MakeSquare(glyph);
    single->SetGlyph(&glyph);
    AddDisabledGlyph(glyph);
    strip->SetGlyph(&glyph);
    strip->SetNumGlyphs(2);

    AddDisabledGlyphs(*single);
    AddDisabledGlyphs(*strip);
    EXPECT_EQ(single->NumGlyphs(), 2);
    EXPECT_EQ(single->Glyph()->Width(), 10);
    EXPECT_EQ(strip->NumGlyphs(), 2);
    EXPECT_EQ(strip->Glyph()->Width(), 10);
    platform::Free(form);
}

TEST_F(QVFormTest, StartsAsEveryWindowOfTheFramework) {
    auto* form = platform::Create<TQVForm>(nullptr);
    EXPECT_TRUE(form->KeyPreview());
    EXPECT_TRUE(form->ApplyLanguageOnShow);
    EXPECT_FALSE(form->ConvertedOnce);
    form->ConvertTexts();
    EXPECT_TRUE(form->ConvertedOnce);
    std::string text;
    form->GetLangText("TQVForm", "sNothing", text, true, "default");
    EXPECT_EQ(text, "default");
    platform::Free(form);
}

}  // namespace
}  // namespace framework::testing
