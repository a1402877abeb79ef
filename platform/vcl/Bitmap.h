#pragma once
// Images: Delphi's TGraphic and the pixel image TBitmap that glyphs and image lists hold. Pixels are
// TColor values (0x00BBGGRR); a new bitmap is empty.

#include "platform/vcl/Colors.h"
#include "platform/vcl/Persistent.h"

#include <cstdint>
#include <vector>

namespace platform {

class TGraphic : public TPersistent {
    QVR_CLASS(TGraphic, TPersistent)

  public:
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    bool Empty() const { return Width() == 0 || Height() == 0; }
    /// Drawn with its transparent colour left out.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent) { transparent_ = transparent; }

  private:
    bool transparent_ = false;
};

class TBitmap : public TGraphic {
    QVR_CLASS(TBitmap, TGraphic)

  public:
    TBitmap() = default;

    int32_t Width() const override { return width_; }
    int32_t Height() const override { return height_; }
    void SetWidth(int32_t width) { SetSize(width, height_); }
    void SetHeight(int32_t height) { SetSize(width_, height); }
    /// Resizes, keeping the pixels that still fit; new pixels are white. Negative sizes count as 0.
    void SetSize(int32_t width, int32_t height);

    /// Pixels outside the bitmap read as clNone and ignore writes.
    TColor Pixel(int32_t x, int32_t y) const;
    void SetPixel(int32_t x, int32_t y, TColor color);
    /// Fills the whole bitmap with one colour.
    void Fill(TColor color);

    /// The colour left out when drawn transparently: the one set, else the bottom-left pixel.
    TColor TransparentColor() const;
    void SetTransparentColor(TColor color) { transparentColor_ = color; }

    /// Copies another bitmap's size, pixels and transparency.
    void Assign(const TPersistent& source) override;

  private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<TColor> pixels_;
    TColor transparentColor_ = clDefault;
};

}  // namespace platform
