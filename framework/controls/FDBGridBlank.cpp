// The empty area of TFDBGrid below its records: geometry and painting.
#include "framework/controls/FDBGrid.h"

#include "framework/controls/CurrencyStyle.h"
#include "framework/controls/FDBGridColors.h"
#include "platform/db/DataLink.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/DBGridColumns.h"

namespace framework {

using namespace platform;

namespace {

/// Puts the canvas's brush and pen back when the empty rows are done.
class SavedBrushAndPen {
  public:
    // Whole copies of brush and pen are restored at the end, also when PaintBlankRows returns
    // early.
    explicit SavedBrushAndPen(TCanvas& canvas) : canvas_(canvas) {
        brush_.Assign(*canvas.Brush());
        pen_.Assign(*canvas.Pen());
    }
    ~SavedBrushAndPen() {
        canvas_.SetBrush(&brush_);
        canvas_.SetPen(&pen_);
    }
    SavedBrushAndPen(const SavedBrushAndPen&) = delete;
    SavedBrushAndPen& operator=(const SavedBrushAndPen&) = delete;

  private:
    TCanvas& canvas_;
    TBrush brush_;
    TPen pen_;
};

// Sets the pen colour each time, so every edge can use its own colour.
void Line(TCanvas& canvas, TColor color, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    canvas.Pen()->SetColor(color);
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

}  // namespace

bool TFDBGrid::LinkHoldsRecords() const {
    return DataLink().Active() && DataLink().RecordCount() > 0;
}

// Each row adds its line; the last one is taken off, e.g. a 20-pixel title and three 18-pixel
// records with 1-pixel lines give 21 + 57 - 1 = 77. Without records only the fixed rows count.
int32_t TFDBGrid::UsedHeight() const {
    const bool rowLines = Options().Contains(dgRowLines);
    const int32_t line = rowLines ? GridLineWidth() : 0;
    int32_t height = 0;
    for (int32_t row = 0; row < FixedRows(); ++row) height += RowHeights(row) + line;
    if (LinkHoldsRecords())
        for (int32_t row = TopRow(); row < RowCount(); ++row) height += RowHeights(row) + line;
    return height - line;
}

int32_t TFDBGrid::BlankLimit() const {
    return ClientHeight() - GridLineWidth();
}

int32_t TFDBGrid::FixedWidth() const {
    const int32_t line = Options().Contains(dgColLines) ? GridLineWidth() : 0;
    int32_t width = 0;
    // Each fixed column adds its column line after it.
    for (int32_t col = 0; col < FixedCols(); ++col) width += ColWidths(col) + line;
    return width;
}

int32_t TFDBGrid::ColumnsEnd() const {
    const int32_t line = Options().Contains(dgColLines) ? GridLineWidth() : 0;
    int32_t width = FixedWidth();
    // Columns scrolled out to the left are not counted.
    for (int32_t col = std::max(LeftCol(), FixedCols()); col < ColCount(); ++col)
        width += ColWidths(col) + line;
    return width;
}

void TFDBGrid::Paint() {
    TwwDBGrid::Paint();
    // Blank rows are drawn after the base paint, over the area it left.
    if (grawGridInBlank_) PaintBlankRows();
}

void TFDBGrid::PaintBlankRows() {
    TCanvas& canvas = *Canvas();
    SavedBrushAndPen saved(canvas);
    const int32_t line = GridLineWidth();
    const int32_t used = UsedHeight();
    const int32_t rowStep = RowHeights(1) + line;
    if (rowStep <= 0) return;
    const int32_t rows = (ClientHeight() - used - line) / rowStep;
    // Negative when the records already fill the view.
    if (rows < 0) return;
    const int32_t first = LinkHoldsRecords() ? RowCount() : TopRow();
    // Rows are spaced by the default row height and count as many rows as the first data row's
    // step allows.
    const int32_t step = DefaultRowHeight() + (Options().Contains(dgRowLines) ? line : 0);
    for (int32_t i = 0; i <= rows; ++i) PaintBlankRow(first + i, 0, used + i * step);
}

void TFDBGrid::PaintBlankRow(int32_t index, int32_t x, int32_t y) {
    Canvas()->Brush()->SetStyle(bsSolid);
    const int32_t dataColumns = ColCount() - IndicatorOffset();
    // When the fixed columns exceed the data columns, only the indicator columns are painted in
    // the fixed look.
    const int32_t fixedEnd = FixedCols() - IndicatorOffset() > dataColumns ? IndicatorOffset() : FixedCols();
    Canvas()->Brush()->SetColor(TitleColor());
    for (int32_t col = 0; col < fixedEnd; ++col) x = PaintBlankCell(col, index, x, y, true);
    // Flips the stripe per row, continuing from the last record painted; a colour matching neither
    // becomes the odd one.
    lastRowColor_ = lastRowColor_ == GridColors()->OddRecColor() ? GridColors()->EvenRecColor()
                                                                 : GridColors()->OddRecColor();
    // With no scrollable columns only the fixed part is painted.
    if (FixedCols() >= ColCount()) return;
    for (int32_t col = std::max(LeftCol(), FixedCols()); col < ColCount(); ++col) {
        Canvas()->Brush()->SetColor(lastRowColor_);
        x = PaintBlankCell(col, index, x, y, false);
    }
}

int32_t TFDBGrid::PaintBlankCell(int32_t col, int32_t index, int32_t x, int32_t y, bool fixedPart) {
    TCanvas& canvas = *Canvas();
    const bool rowLines = Options().Contains(dgRowLines);
    const bool colLines = Options().Contains(dgColLines);
    const int32_t line = GridLineWidth();
    const int32_t limit = BlankLimit();
    const int32_t width = ColWidths(col);
    // The row line, when shown, sits above the cell.
    TRect rect{x, y + (rowLines ? line : 0), x + width, 0};
    rect.Bottom = rect.Top + RowHeights(index);
    // Cells are cut at BlankLimit so they do not paint over the bottom grid line.
    const bool cut = rect.Bottom > limit;
    if (cut) rect.Bottom = limit;
    // A cell starting at or below the limit is not painted, but x still moves on.
    if (rect.Top < limit) {
        canvas.FillRect(rect);
        const TColor edge = fixedPart ? clBlack : clBtnShadow;
        // White top and left edges with a darker bottom and right give a raised look, black in the
        // fixed part; a cut cell gets no bottom edge.
        if (rowLines && !cut) {
            Line(canvas, clWhite, rect.Left, rect.Top, rect.Right, rect.Top);
            Line(canvas, edge, rect.Left - 1, rect.Bottom, rect.Right, rect.Bottom);
        }
        if (colLines) {
            Line(canvas, clWhite, rect.Left, rect.Top, rect.Left, rect.Bottom);
            Line(canvas, edge, rect.Right, rect.Top - 1, rect.Right, rect.Bottom);
        }
        // Currency columns get their separator lines but no text, since blank is set.
        if (const TColumn* column = ColumnOf(col))
            CHNCurrencyFields()->PaintField(canvas, rect, column->FieldName(), 0, line, true);
    }
    // The next cell starts after this one and its column line.
    return x + width + (colLines ? line : 0);
}

}  // namespace framework
