/*
 * Sizes and fills the bitmap, draws the box and, when checked, the tick, each step painting over
 * the last; olive stays only where neither touches, and that colour becomes the transparent one.
 */
#include "framework/controls/CheckGlyphs.h"

#include "platform/vcl/Bitmap.h"

namespace framework {

using namespace platform;

namespace {

constexpr int32_t kWidth = 19;
constexpr int32_t kHeight = 14;
constexpr int32_t kBoxLeft = 3;
constexpr int32_t kBoxTop = 0;
constexpr int32_t kBoxSize = 13;

void DrawBox(TBitmap& bitmap) {
    const int32_t right = kBoxLeft + kBoxSize - 1;
    const int32_t bottom = kBoxTop + kBoxSize - 1;
    for (int32_t y = kBoxTop; y <= bottom; ++y)
        for (int32_t x = kBoxLeft; x <= right; ++x) {
            // Light edges are tested first, so corners shared with a dark edge turn white: with
            // right 15 and bottom 12, (15,0) and (3,12) are white while (15,12) is gray.
            const bool light = x == kBoxLeft || y == kBoxTop;
            const bool dark = x == right || y == bottom;
            bitmap.SetPixel(x, y, light ? clWhite : dark ? clGray : clSilver);
        }
}

// A tick from the box's middle rising past its top right corner: navy at its core, blue around it.
void DrawTick(TBitmap& bitmap) {
    const int32_t startX = kBoxLeft + 3;
    const int32_t startY = kBoxTop + 6;
    for (int32_t i = 0; i < 3; ++i) {
        bitmap.SetPixel(startX + i, startY + i, clNavy);
        bitmap.SetPixel(startX + i, startY + i + 1, clBlue);
    }
    const int32_t bottomX = startX + 2;
    const int32_t bottomY = startY + 2;
    // Ten pixels rising one row per column from (9,7), ending in column 18, the glyph's last; the
    // blue pixel sits one row below each navy one.
    for (int32_t i = 1; i <= 10; ++i) {
        bitmap.SetPixel(bottomX + i, bottomY - i, clNavy);
        bitmap.SetPixel(bottomX + i, bottomY - i + 1, clBlue);
    }
}

}  // namespace

void DrawCheckGlyph(TBitmap& bitmap, bool checked) {
    bitmap.SetSize(kWidth, kHeight);
    bitmap.Fill(clOlive);
    DrawBox(bitmap);
    if (checked) DrawTick(bitmap);
    bitmap.SetTransparent(true);
}

}  // namespace framework
