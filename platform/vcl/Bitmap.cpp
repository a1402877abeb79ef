/*
 * Stores pixels row by row in a vector of width times height colours. Every access checks bounds,
 * and resizing copies the overlapping top-left block into a fresh white buffer.
 */
#include "platform/vcl/Bitmap.h"

#include "platform/vcl/PropertyBuilder.h"

#include <algorithm>

namespace platform {

QVR_PUBLISHED(TGraphic, p) {
    p.Property("Transparent", &TGraphic::Transparent, &TGraphic::SetTransparent);
}

QVR_PUBLISHED(TBitmap, p) {
    p.Property("Width", &TBitmap::Width, &TBitmap::SetWidth);
    p.Property("Height", &TBitmap::Height, &TBitmap::SetHeight);
}

void TBitmap::SetSize(int32_t width, int32_t height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_) return;
    // Example: resizing 2 by 2 to 3 by 1 keeps (0,0) and (1,0), and (2,0) is white.
    std::vector<TColor> pixels(static_cast<size_t>(width) * height, clWhite);
    for (int32_t y = 0; y < std::min(height, height_); ++y)
        for (int32_t x = 0; x < std::min(width, width_); ++x)
            pixels[static_cast<size_t>(y) * width + x] = Pixel(x, y);
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
}

TColor TBitmap::Pixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return clNone;
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void TBitmap::SetPixel(int32_t x, int32_t y, TColor color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = color;
}

void TBitmap::Fill(TColor color) {
    std::fill(pixels_.begin(), pixels_.end(), color);
}

TColor TBitmap::TransparentColor() const {
    // clDefault means none is set. An empty bitmap then reads Pixel(0, -1), which is clNone.
    return transparentColor_ != clDefault ? transparentColor_ : Pixel(0, height_ - 1);
}

void TBitmap::Assign(const TPersistent& source) {
    const auto* bitmap = dynamic_cast<const TBitmap*>(&source);
    // Other graphics go to the base class's Assign.
    if (!bitmap) {
        TGraphic::Assign(source);
        return;
    }
    width_ = bitmap->width_;
    height_ = bitmap->height_;
    pixels_ = bitmap->pixels_;
    transparentColor_ = bitmap->transparentColor_;
    SetTransparent(bitmap->Transparent());
}

}  // namespace platform
