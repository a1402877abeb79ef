/*
 * Draws the numbered glyphs in code: LoadBmp sizes a two-frame strip and fills it with the
 * background, then the painter chosen for the number draws once in black at offset 0 and once in
 * gray at offset 16.
 */
#include "framework/controls/GlyphLibrary.h"

#include "platform/vcl/Bitmap.h"

namespace framework {

using namespace platform;

namespace {

constexpr int32_t kSize = 16;
constexpr int32_t kMaxImage = 12;
constexpr TColor kBackground = clOlive;

using Painter = void (*)(TBitmap&, int32_t left, TColor ink);

void Dot(TBitmap& bitmap, int32_t x, int32_t y, TColor ink) {
    bitmap.SetPixel(x, y, ink);
}

/// Lookup: three dots, as on a "more..." button.
void PaintEllipsis(TBitmap& bitmap, int32_t left, TColor ink) {
    // Each dot is 2 by 2 pixels and the dots are 4 apart: in the left frame at x 3-4, 7-8 and
    // 11-12, on rows 11-12.
    for (int32_t dot = 0; dot < 3; ++dot)
        for (int32_t dx = 0; dx < 2; ++dx)
            for (int32_t dy = 0; dy < 2; ++dy) Dot(bitmap, left + 3 + dot * 4 + dx, 11 + dy, ink);
}

/// Common phrases: a page of text lines.
void PaintLines(TBitmap& bitmap, int32_t left, TColor ink) {
    for (int32_t y = 3; y <= 12; y += 3)
        for (int32_t x = 3; x <= 12; ++x) Dot(bitmap, left + x, y, ink);
}

/// Any other number: a framed square.
void PaintFrame(TBitmap& bitmap, int32_t left, TColor ink) {
    for (int32_t i = 2; i <= 13; ++i) {
        Dot(bitmap, left + i, 2, ink);
        Dot(bitmap, left + i, 13, ink);
        Dot(bitmap, left + 2, i, ink);
        Dot(bitmap, left + 13, i, ink);
    }
}

// Numbers 8 and 11 have their own picture; every other number from 1 to 12 gets the frame.
Painter PainterOf(int32_t number) {
    switch (number) {
        case 8:
            return PaintEllipsis;
        case 11:
            return PaintLines;
        default:
            return PaintFrame;
    }
}

}  // namespace

int32_t GetMaxBmpID() {
    return kMaxImage;
}

bool LoadBmp(TBitmap& bitmap, int32_t number) {
    // Rejects before touching the bitmap, so a refused number leaves the caller's bitmap as it
    // was.
    if (number < 1 || number > kMaxImage) return false;
    bitmap.SetSize(2 * kSize, kSize);
    bitmap.Fill(kBackground);
    const Painter paint = PainterOf(number);
    paint(bitmap, 0, clBlack);
    paint(bitmap, kSize, clGray);
    bitmap.SetTransparent(true);
    return true;
}

}  // namespace framework
