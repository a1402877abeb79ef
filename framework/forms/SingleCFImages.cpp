/*
 * Draws the window's extra pictures pixel by pixel into one reused bitmap and adds each one to an
 * image list once it is drawn. A calculator and a colour funnel go to the tool images; up and down
 * triangles go to the sort titles. Clear resizes the bitmap and fills it with the transparent
 * colour before every picture, so nothing of the previous picture remains. The order of the Add
 * calls fixes the image indices that the grid title and the toolbar code use.
 */
#include "framework/forms/SingleCFImages.h"

#include "framework/forms/ToolImages.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/ImageList.h"

namespace framework {
namespace {

using platform::TBitmap;
using platform::TColor;

// The transparent background: a colour none of the pictures uses.
constexpr TColor kBackground = 0xFF00FF;
constexpr TColor kDark = 0x404040;
constexpr TColor kKeys = 0x808080;
constexpr TColor kDisplay = 0x80FF80;

void Clear(TBitmap& bitmap, int size) {
    bitmap.SetSize(size, size);
    bitmap.Fill(kBackground);
    bitmap.SetTransparentColor(kBackground);
}

// Both corners are inclusive: Box(0,0,1,1) sets four pixels.
void Box(TBitmap& bitmap, int left, int top, int right, int bottom, TColor color) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) bitmap.SetPixel(x, y, color);
}

void DrawCalculator(TBitmap& bitmap) {
    Clear(bitmap, kToolImageSize);
    Box(bitmap, 3, 1, 14, 16, kDark);
    Box(bitmap, 5, 3, 12, 6, kDisplay);
    // Three by three keys, each 2×2 pixels at 3-pixel steps. The first key covers x 5..6, y 8..9,
    // and the last covers x 11..12, y 14..15, inside the dark body.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            Box(bitmap, 5 + col * 3, 8 + row * 3, 6 + col * 3, 9 + row * 3, kKeys);
}

// A funnel in the three colours of a colour rule.
void DrawColourFilter(TBitmap& bitmap) {
    constexpr TColor kBands[] = {0x0000FF, 0x00C000, 0xFF0000};
    Clear(bitmap, kToolImageSize);
    // Each row from y 2 to 9 narrows by one pixel on each side. The band is (y-2)/3, so rows 2–4,
    // 5–7 and 8–9 take the three colours. Row 9 spans only x 8..9, where the stem continues.
    for (int y = 2; y <= 9; ++y) Box(bitmap, 1 + (y - 2), y, 16 - (y - 2), y, kBands[(y - 2) / 3]);
    Box(bitmap, 8, 10, 9, 15, kDark);
}

// A triangle pointing up or down.
void DrawSortArrow(TBitmap& bitmap, bool up) {
    Clear(bitmap, kSortImageSize);
    for (int row = 0; row < 5; ++row) {
        // Pointing up, row 0 (one pixel at x 4) sits at y 2 and row 4 (x 0..8) at y 6. Pointing
        // down flips the rows.
        const int y = up ? 2 + row : 6 - row;
        Box(bitmap, 4 - row, y, 4 + row, y, kDark);
    }
}

}  // namespace

void AddSingleToolImages(platform::TCustomImageList& images) {
    TBitmap bitmap;
    DrawCalculator(bitmap);
    images.Add(bitmap);
    DrawColourFilter(bitmap);
    images.Add(bitmap);
}

void AddSortArrows(platform::TCustomImageList& images) {
    TBitmap bitmap;
    for (const bool up : {true, false}) {
        DrawSortArrow(bitmap, up);
        images.Add(bitmap);
    }
}

}  // namespace framework
