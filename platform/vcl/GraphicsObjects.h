#pragma once
// The pen and the brush of a canvas, Delphi's TPen and TBrush.

#include "platform/vcl/Colors.h"
#include "platform/vcl/Persistent.h"

#include <cstdint>

namespace platform {

enum TBrushStyle {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

const TypeInfo& BrushStyleType();  ///< "TBrushStyle"
const TypeInfo& PenStyleType();    ///< "TPenStyle"

/// Fills areas: white and solid at first.
class TBrush : public TPersistent {
    QVR_CLASS(TBrush, TPersistent)

  public:
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle style) { style_ = style; }
    void Assign(const TPersistent& source) override;

  private:
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};

/// Draws lines and frames: black, solid and one pixel wide at first.
class TPen : public TPersistent {
    QVR_CLASS(TPen, TPersistent)

  public:
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }
    int32_t Width() const { return width_; }
    void SetWidth(int32_t width) { width_ = width; }
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle style) { style_ = style; }
    void Assign(const TPersistent& source) override;

  private:
    TColor color_ = clBlack;
    int32_t width_ = 1;
    TPenStyle style_ = psSolid;
};

}  // namespace platform
