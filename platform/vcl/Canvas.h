#pragma once
// The drawing surface of controls, Delphi's TCanvas. The model draws nothing itself: every operation is
// recorded with the pen, brush and font it was made with, so painting code can be checked, and a view
// can replay the picture. Text metrics come from the UI backend (a fixed metric when headless).

#include "platform/vcl/Colors.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Geometry.h"
#include "platform/vcl/GraphicsObjects.h"
#include "platform/vcl/Persistent.h"
#include "platform/vcl/Set.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TBitmap;
class TGraphic;

enum class CanvasOperationKind { FillRect, Rectangle, Line, Polyline, TextOut, TextRect, Draw };

/// How TextRect places text in its box (Delphi's TTextFormat; the flags this program uses).
enum TTextFormats { tfCenter, tfEndEllipsis, tfRight, tfSingleLine, tfVerticalCenter };
using TTextFormat = TSet<TTextFormats>;

/// One recorded drawing operation.
struct CanvasOperation {
    CanvasOperationKind kind;
    /// FillRect, Rectangle, TextRect (the clipping box) and Draw (where the image lands).
    TRect rect;
    /// Line: from and to; Polyline: the points; TextOut and TextRect: where the text starts.
    std::vector<TPoint> points;
    std::string text;
    TColor brushColor;
    TBrushStyle brushStyle;
    TColor penColor;
    int32_t penWidth;
    TColor fontColor;
    std::string fontName;
    TFontStyles fontStyle;
    int32_t fontHeight;
    TFontCharset fontCharset;
    /// Draw: which image was drawn (identity only, never read through).
    const TGraphic* graphic = nullptr;
    /// Draw: a copy of a bitmap's pixels, so a view can replay the picture after the graphic is gone.
    std::shared_ptr<const TBitmap> image;
    /// TextRect given a format: how the text lies in the box, measured where it is drawn (no point).
    TTextFormat textFormat;
};

class TCanvas : public TPersistent {
    QVR_CLASS(TCanvas, TPersistent)

  public:
    TCanvas();
    ~TCanvas() override;

    TBrush* Brush() const { return brush_.get(); }
    TPen* Pen() const { return pen_.get(); }
    TFont* Font() const { return font_.get(); }
    /// Copies into the canvas's own objects.
    void SetBrush(TBrush* brush) { brush_->Assign(*brush); }
    void SetPen(TPen* pen) { pen_->Assign(*pen); }
    void SetFont(TFont* font) { font_->Assign(*font); }
    TPoint PenPos() const { return penPos_; }

    void MoveTo(int32_t x, int32_t y) { penPos_ = {x, y}; }
    /// A line from the pen position to (x, y), which becomes the pen position.
    void LineTo(int32_t x, int32_t y);
    void Polyline(const std::vector<TPoint>& points);
    /// The rectangle filled with the brush and framed with the pen.
    void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    /// The rectangle filled with the brush.
    void FillRect(const TRect& rect);
    void TextOut(int32_t x, int32_t y, std::string_view text);
    /// Text written at (x, y) and clipped to `rect`, which is filled with the brush first unless the
    /// brush style is bsClear.
    void TextRect(const TRect& rect, int32_t x, int32_t y, std::string_view text);
    /// Text placed in `rect` by `format`: left, right or centred, at the top or centred vertically;
    /// tfSingleLine writes line breaks and tabs as blanks; tfEndEllipsis ends a text too wide for the
    /// box at a character, with "…". The view measures as it draws, so the text fits whatever the font.
    void TextRect(const TRect& rect, std::string_view text, TTextFormat format);
    /// The graphic with its top left corner at (x, y).
    void Draw(int32_t x, int32_t y, const TGraphic& graphic);

    TSize TextExtent(std::string_view text) const;
    int32_t TextWidth(std::string_view text) const { return TextExtent(text).cx; }
    int32_t TextHeight(std::string_view text) const { return TextExtent(text).cy; }

    /// The operations since the picture was started.
    const std::vector<CanvasOperation>& Operations() const { return operations_; }
    /// Starts a new picture of a control: forgets the operations, resets pen, brush and pen position,
    /// and takes the control's font and colour (as brush).
    void StartPicture(const TFont& font, TColor color);

  private:
    CanvasOperation& Record(CanvasOperationKind kind);

    std::unique_ptr<TBrush> brush_;
    std::unique_ptr<TPen> pen_;
    std::unique_ptr<TFont> font_;
    TPoint penPos_;
    std::vector<CanvasOperation> operations_;
};

}  // namespace platform
