// The ledger painting of TCurrencyStyle.
#include "framework/controls/CurrencyStyle.h"

#include "platform/db/FormatFloat.h"
#include "platform/vcl/Canvas.h"

#include <algorithm>

namespace framework {

using namespace platform;

namespace {

/// Puts the canvas's font and brush colour back when painting ends.
class SavedCanvasLook {
  public:
    // The font is copied with Assign and the brush colour kept by value, so the destructor can put
    // both back even when painting ends at one of the early returns; the pen is not covered and is
    // restored by hand after the grid lines.
    explicit SavedCanvasLook(TCanvas& canvas) : canvas_(canvas), brushColor_(canvas.Brush()->Color()) {
        font_.Assign(*canvas.Font());
    }
    ~SavedCanvasLook() {
        canvas_.SetFont(&font_);
        canvas_.Brush()->SetColor(brushColor_);
    }
    SavedCanvasLook(const SavedCanvasLook&) = delete;
    SavedCanvasLook& operator=(const SavedCanvasLook&) = delete;

  private:
    TCanvas& canvas_;
    TFont font_;
    TColor brushColor_;
};

// Builds the FormatFloat pattern for a decimal count, e.g. 0 gives "0" and 2 gives "0.00", so the
// text never has thousands separators and always shows exactly that many decimals.
std::string NumberFormat(int32_t decimals) {
    return decimals == 0 ? "0" : "0." + std::string(static_cast<size_t>(decimals), '0');
}

}  // namespace

// Only fields for which DecimalsOf gives a count are painted; any other field leaves the cell as
// the grid drew it.
void TCurrencyStyle::PaintField(TCanvas& canvas, const TRect& rect, std::string_view fieldName, double value,
                                int32_t lineRise, bool blank) {
    if (!enabled_) return;
    if (const std::optional<int32_t> decimals = DecimalsOf(fieldName))
        PaintCurrencyCell(canvas, rect, value, *decimals, lineRise, blank);
}

void TCurrencyStyle::PaintCurrencyCell(TCanvas& canvas, const TRect& rect, double value, int32_t decimals,
                                       int32_t lineRise, bool blank) {
    if (!enabled_) return;
    SavedCanvasLook saved(canvas);
    // Negative decimal counts are treated as 0.
    const int32_t d = std::max(decimals, 0);
    const int32_t g = gridLineWidth_;
    const int32_t width = rect.Width();
    const bool negative = value < 0;
    canvas.SetFont(negative && showNegativeFont_ ? negativeFont_.get() : currencyFont_.get());

    int32_t boxes = digitalNumber_;
    int32_t boxWidth = 0;
    if (fixColWidth_) {
        boxWidth = canvas.TextWidth("0") + 1;
        boxes = g + boxWidth > 0 ? width / (g + boxWidth) : 0;
        digitalNumber_ = boxes;
    } else if (boxes > 0) {
        boxWidth = (width - g * (boxes - 1)) / boxes;
    }
    // The cell colour the caller left in the brush becomes color_ itself, so the member changes
    // with each cell painted.
    if (colorUseGridCellColor_) color_ = canvas.Brush()->Color();
    canvas.Brush()->SetColor(negative && showNegativeColor_ ? negativeColor_ : color_);
    canvas.FillRect(rect);
    if (boxes < 1) return;
    // Leftover pixels go to box 0: with 12 boxes of 7 in 100 pixels the margin is 100 - 11 - 84 =
    // 5, so box 0 runs from rect.Left to Left + 5 + 7 and every later box is shifted right by 5.
    const int32_t margin = width - g * (boxes - 1) - boxes * boxWidth;
    const auto boxLeft = [&](int32_t box) {
        return box == 0 ? rect.Left : rect.Left + margin + box * (g + boxWidth);
    };
    const auto boxRect = [&](int32_t box) {
        return TRect{boxLeft(box), rect.Top, rect.Left + margin + box * (g + boxWidth) + boxWidth,
                     rect.Bottom};
    };

    TPen& pen = *canvas.Pen();
    const TColor penColor = pen.Color();
    const int32_t penWidth = pen.Width();
    const TPoint penPos = canvas.PenPos();
    pen.SetWidth(g);
    for (int32_t i = 1; i < boxes; ++i) {
        // k counts the integer boxes right of the line: k == 0 is the line between integers and
        // decimals and each third integer box gets the thousands colour, e.g. 10 boxes and 2
        // decimals colour i = 8 as the decimal line and i = 5 and i = 2 as thousands lines.
        const int32_t k = boxes - d - i;
        pen.SetColor(k == 0 ? decimalSeparatorColor_ : k % 3 == 0 ? kilobitSeparatorColor_ : gridLineColor_);
        const int32_t x = rect.Left + margin + i * (g + boxWidth) - g;
        // Lines start lineRise above the cell so they run over the grid line above it.
        canvas.MoveTo(x, rect.Top - lineRise);
        canvas.LineTo(x, rect.Bottom);
    }
    pen.SetColor(penColor);
    pen.SetWidth(penWidth);
    canvas.MoveTo(penPos.X, penPos.Y);
    // A blank cell or a zero with zeroEmpty_ keeps its separator lines but gets no text.
    if ((zeroEmpty_ && value == 0) || blank) return;

    // Without a visible sign the absolute value is formatted, so no "-" takes a box.
    std::string text = FormatFloat(NumberFormat(d), negative && !showNegativeSign_ ? -value : value);
    const int32_t point = d != 0 ? 1 : 0;
    const int32_t symbol = currencySymbol_.empty() ? 0 : 1;
    // needed counts the boxes the text takes, the point not included, e.g. "1234.50" needs 6.
    int32_t needed = static_cast<int32_t>(text.size()) - point;
    // Text that does not fit is replaced by '#' boxes, e.g. 6 boxes, a symbol and 2 decimals give
    // "###.##" with needed 5.
    if (needed + symbol > boxes) {
        text = std::string(static_cast<size_t>(std::max(boxes - d - symbol, 0)), '#') + (point ? "." : "") +
               std::string(static_cast<size_t>(d), '#');
        needed = boxes - symbol;
    }
    const int32_t height = rect.Height();
    // tlCenter and the bottom layout place the text by the height of "0".
    const int32_t top = rect.Top + (textLayout_ == tlTop      ? 0
                                    : textLayout_ == tlCenter ? (height - canvas.TextHeight("0")) / 2 + 1
                                                              : height - canvas.TextHeight("0"));
    if (symbol) {
        const int32_t offset = (boxWidth - canvas.TextWidth(currencySymbol_)) / 2;
        // The symbol box is the one just left of the first character, e.g. 10 boxes and needed 6
        // give box 3.
        const int32_t box = boxes - needed - 1;
        if (currencySymbolAligned_ || box == 0) {
            canvas.TextOut(rect.Left + offset, top, currencySymbol_);
            canvas.TextRect(boxRect(0), rect.Left + offset + margin / 2, top, currencySymbol_);
        } else {
            canvas.TextRect(boxRect(box), boxLeft(box) + offset, top, currencySymbol_);
        }
    }
    // Integer characters (the sign included) end just before the decimals; the separator itself is
    // shown by the red line.
    const int32_t centre = (boxWidth - canvas.TextWidth("0")) / 2;
    // "1234.50" with 2 decimals splits into "1234" and "50"; with 0 decimals the fraction is
    // empty.
    const std::string integers = text.substr(0, text.size() - static_cast<size_t>(point + d));
    const std::string fraction = text.substr(text.size() - static_cast<size_t>(d));
    const std::string digits = integers + fraction;
    // Digits are right-aligned so the last integer ends at box boxes - d - 1, e.g. 10 boxes, 2
    // decimals, "1234" starts at box 4.
    const int32_t first = boxes - d - static_cast<int32_t>(integers.size());
    for (size_t i = 0; i < digits.size(); ++i) {
        const int32_t box = first + static_cast<int32_t>(i);
        // Characters that would fall left of box 0 are dropped.
        if (box < 0) continue;
        const TRect cell = boxRect(box);
        canvas.Rectangle(cell);
        canvas.TextRect(cell, cell.Left + centre, top, std::string_view(digits).substr(i, 1));
    }
}

}  // namespace framework
