/*
 * Stores each image as a row-major vector of width_ times height_ colours, so a size change clears
 * the list, strips are cut into images column by column, and another list's images are cropped or
 * padded when copied.
 */
#include "platform/vcl/ImageList.h"

#include "platform/vcl/PropertyBuilder.h"

#include <algorithm>

namespace platform {

QVR_PUBLISHED(TCustomImageList, p) {
    p.Property("Width", &TCustomImageList::Width, &TCustomImageList::SetWidth);
    p.Property("Height", &TCustomImageList::Height, &TCustomImageList::SetHeight);
}

TCustomImageList::TCustomImageList(TComponent* owner) : TComponent(owner) {}

void TCustomImageList::SetWidth(int32_t width) {
    // Equal or non-positive sizes are ignored; otherwise the stored pixels no longer match the row
    // length, so the list is emptied.
    if (width == width_ || width <= 0) return;
    width_ = width;
    Clear();
}

void TCustomImageList::SetHeight(int32_t height) {
    if (height == height_ || height <= 0) return;
    height_ = height;
    Clear();
}

int TCustomImageList::Add(const TBitmap& strip) {
    // Whole images only: a 40 pixel strip with width 16 gives 2 images and its last 8 columns are
    // dropped; a strip narrower than 16 gives -1.
    const int count = strip.Width() / width_;
    if (count == 0) return -1;
    const int first = Count();
    for (int image = 0; image < count; ++image) {
        std::vector<TColor> pixels;
        pixels.reserve(static_cast<size_t>(width_) * height_);
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x) {
                const TColor pixel = strip.Pixel(image * width_ + x, y);
                // clNone pixels of the strip are stored as the strip's TransparentColor.
                pixels.push_back(pixel == clNone ? strip.TransparentColor() : pixel);
            }
        images_.push_back(std::move(pixels));
    }
    return first;
}

void TCustomImageList::AddImages(const TCustomImageList& other) {
    // Images of another size keep their top left part; what they do not cover stays clNone.
    for (const std::vector<TColor>& image : other.images_) {
        std::vector<TColor> pixels(static_cast<size_t>(width_) * height_, clNone);
        for (int32_t y = 0; y < std::min(height_, other.height_); ++y)
            for (int32_t x = 0; x < std::min(width_, other.width_); ++x)
                pixels[static_cast<size_t>(y) * width_ + x] =
                    image[static_cast<size_t>(y) * other.width_ + x];
        images_.push_back(std::move(pixels));
    }
}

bool TCustomImageList::GetBitmap(int index, TBitmap& bitmap) const {
    // A bad index returns false without touching the bitmap.
    if (index < 0 || index >= Count()) return false;
    bitmap.SetSize(width_, height_);
    for (int32_t y = 0; y < height_; ++y)
        for (int32_t x = 0; x < width_; ++x)
            bitmap.SetPixel(x, y, images_[index][static_cast<size_t>(y) * width_ + x]);
    return true;
}

QVR_PUBLISHED(TImageList, p) {}

}  // namespace platform
