/*
 * Builds the disabled look for button glyphs. MakeDisabledGlyph marks a shape from the source's
 * dark pixels and the pixels next to its transparent area, and draws that shape as a relief in
 * button colours. AddDisabledGlyph then widens the glyph to two frames: the original on the left
 * and the relief on the right. AddDisabledGlyphs applies this to the button of a TQvBtnDBEdit, a
 * speed button or a bit button, and only when the glyph still has a single frame.
 */
#include "framework/forms/DisabledGlyph.h"

#include "framework/controls/QvrEdit.h"
#include "framework/controls/GSpeedButton.h"
#include "platform/vcl/BitBtn.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/SpeedButton.h"

#include <algorithm>
#include <vector>

namespace framework {
namespace {

using platform::TBitmap;
using platform::TColor;

// A colour is dark when its red, green and blue channels sum to less than this. For example, mid
// grey (128,128,128) sums to exactly 384, so it is not dark, while (127,128,128) is.
constexpr int kDarkThreshold = 384;

bool IsDark(TColor color) {
    // System colours carry this flag instead of RGB bytes, so they never count as dark.
    if (color & platform::kSystemColor) return false;
    const int red = color & 0xFF;
    const int green = (color >> 8) & 0xFF;
    const int blue = (color >> 16) & 0xFF;
    return red + green + blue < kDarkThreshold;
}

// A pixel that touches the transparent area keeps the outline of light shapes.
bool BordersTransparency(const TBitmap& source, int x, int y, TColor transparent) {
    // Coordinates are clamped to the bitmap, so a neighbour past the border reads the edge pixel
    // itself. That pixel is not transparent, so the image border alone never makes an outline.
    const auto at = [&](int px, int py) {
        return source.Pixel(std::clamp(px, 0, source.Width() - 1), std::clamp(py, 0, source.Height() - 1));
    };
    return at(x, y - 1) == transparent || at(x, y + 1) == transparent || at(x - 1, y) == transparent ||
           at(x + 1, y) == transparent;
}

}  // namespace

// Fills work with a same-sized bitmap whose background is clBtnFace, and sets that colour as its
// transparent colour.
void MakeDisabledGlyph(const TBitmap& source, TBitmap& work) {
    const int width = source.Width();
    const int height = source.Height();
    const TColor transparent = source.TransparentColor();

    // The shape: pixels that are dark or on the edge of the transparent area.
    std::vector<bool> shape(static_cast<size_t>(width) * height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const TColor pixel = source.Pixel(x, y);
            if (pixel == transparent) continue;
            shape[static_cast<size_t>(y) * width + x] = IsDark(pixel) || BordersTransparency(source, x, y, transparent);
        }
    const auto inShape = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height && shape[static_cast<size_t>(y) * width + x];
    };

    // The relief: highlight one pixel down and right, shadow on top of it.
    work.SetSize(width, height);
    work.Fill(platform::clBtnFace);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The highlight comes first and the shadow may overwrite it. The highlight therefore
            // stays only where the shape, shifted one pixel down and right, falls outside the
            // shape.
            if (inShape(x - 1, y - 1)) work.SetPixel(x, y, platform::clBtnHighlight);
            if (inShape(x, y)) work.SetPixel(x, y, platform::clBtnShadow);
        }
    work.SetTransparentColor(platform::clBtnFace);
}

void AddDisabledGlyph(TBitmap& glyph) {
    TBitmap disabled;
    MakeDisabledGlyph(glyph, disabled);
    TBitmap source;
    source.Assign(glyph);
    const int width = source.Width();
    const TColor transparent = source.TransparentColor();
    // The glyph doubles in width and starts filled with its own transparent colour. The loop below
    // copies the original into the left half and the relief into the right half.
    glyph.SetSize(width * 2, source.Height());
    glyph.Fill(transparent);
    glyph.SetTransparentColor(transparent);
    for (int y = 0; y < source.Height(); ++y)
        for (int x = 0; x < width; ++x) {
            glyph.SetPixel(x, y, source.Pixel(x, y));
            const TColor pixel = disabled.Pixel(x, y);
            // The button face of the disabled image shows through as the glyph's own background.
            glyph.SetPixel(width + x, y, pixel == platform::clBtnFace ? transparent : pixel);
        }
}

namespace {

template <class Button>
void AddDisabledImageTo(Button& button) {
    TBitmap* glyph = button.Glyph();
    // Glyphs with more than one frame are skipped. Because NumGlyphs becomes 2 afterwards, a
    // second call on the same button changes nothing.
    if (!glyph || glyph->Empty() || button.NumGlyphs() != 1) return;
    AddDisabledGlyph(*glyph);
    button.SetNumGlyphs(2);
}

}  // namespace

void AddDisabledGlyphs(platform::TComponent& component) {
    // For this edit, only its embedded button gets the disabled frame, and only when that button
    // exists.
    if (auto* edit = dynamic_cast<TQvBtnDBEdit*>(&component)) {
        if (edit->Button()) AddDisabledImageTo(*edit->Button());
    } else if (auto* speedButton = dynamic_cast<platform::TSpeedButton*>(&component)) {
        AddDisabledImageTo(*speedButton);
    } else if (auto* bitButton = dynamic_cast<platform::TBitBtn*>(&component)) {
        AddDisabledImageTo(*bitButton);
    }
}

}  // namespace framework
