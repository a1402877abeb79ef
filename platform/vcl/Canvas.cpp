/*
 * Each drawing call appends a CanvasOperation through Record, which snapshots the current brush,
 * pen and font, then fills in the call's geometry and text. Nothing is drawn here. StartPicture
 * clears the list before a control paints, and only TextExtent consults the backend.
 */
#include "platform/vcl/Canvas.h"

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/UiBackend.h"

namespace platform {

QVR_PUBLISHED(TCanvas, p) {
    p.Object("Brush", &TCanvas::Brush, &TCanvas::SetBrush);
    p.Object("Pen", &TCanvas::Pen, &TCanvas::SetPen);
    p.Object("Font", &TCanvas::Font, &TCanvas::SetFont);
}

TCanvas::TCanvas()
    : brush_(std::make_unique<TBrush>()), pen_(std::make_unique<TPen>()), font_(std::make_unique<TFont>()) {}

TCanvas::~TCanvas() = default;

void TCanvas::LineTo(int32_t x, int32_t y) {
    // Recorded from the old pen position: MoveTo(1, 1) then LineTo(5, 5) records (1,1)-(5,5) and
    // leaves the pen at (5,5).
    Record(CanvasOperationKind::Line).points = {penPos_, {x, y}};
    penPos_ = {x, y};
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
    // Leaves the pen position where it was.
    Record(CanvasOperationKind::Polyline).points = points;
}

void TCanvas::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Record(CanvasOperationKind::Rectangle).rect = {left, top, right, bottom};
}

void TCanvas::FillRect(const TRect& rect) {
    Record(CanvasOperationKind::FillRect).rect = rect;
}

void TCanvas::TextOut(int32_t x, int32_t y, std::string_view text) {
    CanvasOperation& operation = Record(CanvasOperationKind::TextOut);
    operation.points = {{x, y}};
    operation.text = text;
}

void TCanvas::TextRect(const TRect& rect, int32_t x, int32_t y, std::string_view text) {
    CanvasOperation& operation = Record(CanvasOperationKind::TextRect);
    operation.rect = rect;
    operation.points = {{x, y}};
    operation.text = text;
}

// No point is recorded; the view places the text from the box and the format.
void TCanvas::TextRect(const TRect& rect, std::string_view text, TTextFormat format) {
    CanvasOperation& operation = Record(CanvasOperationKind::TextRect);
    operation.rect = rect;
    operation.text = text;
    operation.textFormat = format;
}

void TCanvas::Draw(int32_t x, int32_t y, const TGraphic& graphic) {
    CanvasOperation& operation = Record(CanvasOperationKind::Draw);
    // Sized from the graphic at call time: a 16 by 16 bitmap at (4, 2) lands in (4, 2, 20, 18).
    operation.rect = Bounds(x, y, graphic.Width(), graphic.Height());
    operation.graphic = &graphic;
    // Only bitmaps get a pixel copy; other graphics keep just the pointer.
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(&graphic)) {
        auto copy = std::make_shared<TBitmap>();
        copy->Assign(*bitmap);
        operation.image = std::move(copy);
    }
}

TSize TCanvas::TextExtent(std::string_view text) const {
    return CurrentBackend().TextExtent(*font_, text);
}

void TCanvas::StartPicture(const TFont& font, TColor color) {
    operations_.clear();
    // Assigning defaults resets pen and brush in place, so pointers from Pen() and Brush() stay
    // valid.
    pen_->Assign(TPen());
    brush_->Assign(TBrush());
    brush_->SetColor(color);
    font_->Assign(font);
    penPos_ = {};
}

CanvasOperation& TCanvas::Record(CanvasOperationKind kind) {
    // The returned reference lasts only until the next Record, as emplace_back may reallocate.
    // Fields a kind does not use stay empty or null.
    return operations_.emplace_back(CanvasOperation{kind,
                                                    {},
                                                    {},
                                                    {},
                                                    brush_->Color(),
                                                    brush_->Style(),
                                                    pen_->Color(),
                                                    pen_->Width(),
                                                    font_->Color(),
                                                    font_->Name(),
                                                    font_->Style(),
                                                    font_->Height(),
                                                    font_->Charset(),
                                                    nullptr,
                                                    nullptr,
                                                    {}});
}

}  // namespace platform
