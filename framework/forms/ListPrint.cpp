#include "framework/forms/ListPrint.h"

#include "framework/data/MessageFormat.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Font.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

namespace framework {
namespace {

using platform::TCanvas;
using platform::TRect;

constexpr platform::TSize kPortrait{595, 842};
constexpr platform::TSize kLandscape{842, 595};
// Half an inch of margin around the page.
constexpr int32_t kMargin = 36;
constexpr int32_t kTitleHeight = 14;
constexpr int32_t kTextHeight = 9;
constexpr int32_t kLineHeight = 13;
constexpr int32_t kCellPadding = 3;
// A screen pixel is three quarters of a point at 96 dots per inch.
constexpr double kPointsPerPixel = 0.75;

// Lays out the pages one after the other, each with its heading, column titles and foot.
class ListPages {
  public:
    ListPages(const ListHeading& heading, const std::vector<ListColumn>& columns, const platform::TFont& font)
        : heading_(heading), font_(font) {
        const double wanted =
            std::accumulate(columns.begin(), columns.end(), 0.0,
                            [](double sum, const ListColumn& c) { return sum + c.width * kPointsPerPixel; });
        document_.pageSize = wanted > kPortrait.cx - 2 * kMargin ? kLandscape : kPortrait;
        document_.charset = font.Charset();
        document_.title = heading.title;
        // The columns fill the printable width in the grid's proportions: wider ones are narrowed,
        // and a list narrower than the page is widened rather than leaving the page half empty.
        const double room = document_.pageSize.cx - 2 * kMargin;
        const double scale = wanted > 0 ? room / wanted : 1.0;
        double right = kMargin;
        int32_t left = kMargin;
        for (const ListColumn& column : columns) {
            right += column.width * kPointsPerPixel * scale;
            const auto end = static_cast<int32_t>(std::lround(right));
            columns_.push_back({column, left, end - left});
            left = end;
        }
        right_ = left;
    }

    void AddRow(const std::vector<std::string>& texts) {
        if (!canvas_ || y_ + kLineHeight > Bottom()) StartPage();
        for (size_t i = 0; i < columns_.size() && i < texts.size(); ++i) Cell(columns_[i], texts[i], y_);
        y_ += kLineHeight;
    }

    platform::PrintDocument Finish() {
        if (!canvas_) StartPage();
        EndPage();
        // The foot counts the pages, so it is written once all are known.
        const int count = static_cast<int>(pages_.size());
        for (int i = 0; i < count; ++i) {
            TCanvas& canvas = *pages_[static_cast<size_t>(i)];
            UseFont(canvas, kTextHeight, {});
            const std::string foot = FormatMessage(heading_.pageFormat, {i + 1, count});
            canvas.TextOut((document_.pageSize.cx - canvas.TextWidth(foot)) / 2,
                           document_.pageSize.cy - kMargin + kLineHeight / 2, foot);
            document_.pages.push_back({canvas.Operations()});
        }
        return document_;
    }

  private:
    struct PlacedColumn {
        ListColumn column;
        int32_t left;
        int32_t width;
    };

    int32_t Bottom() const { return document_.pageSize.cy - kMargin; }

    void UseFont(TCanvas& canvas, int32_t height, platform::TFontStyles style) const {
        canvas.Font()->Assign(font_);
        canvas.Font()->SetHeight(-height);
        canvas.Font()->SetStyle(style);
        canvas.Font()->SetColor(platform::clBlack);
        canvas.Brush()->SetStyle(platform::bsClear);
    }

    // One line per row: line breaks and tabs print as blanks, and a text wider than its column ends
    // at a whole character with an ellipsis instead of being cut through a glyph.
    void Cell(const PlacedColumn& placed, const std::string& text, int32_t top) {
        const TRect box{placed.left + kCellPadding, top, placed.left + placed.width - kCellPadding,
                        top + kLineHeight};
        platform::TTextFormat format{platform::tfSingleLine, platform::tfEndEllipsis,
                                     platform::tfVerticalCenter};
        if (placed.column.alignment == platform::taRightJustify) format.Include(platform::tfRight);
        if (placed.column.alignment == platform::taCenter) format.Include(platform::tfCenter);
        canvas_->TextRect(box, OneLine(text), format);
    }

    static std::string OneLine(std::string text) {
        // Trail bytes of GB and BIG5 pairs lie above 0x3F, so no pair is touched.
        for (char& c : text)
            if (static_cast<unsigned char>(c) < 0x20) c = ' ';
        return text;
    }

    void StartPage() {
        if (canvas_) EndPage();
        canvas_ = std::make_unique<TCanvas>();
        TCanvas& canvas = *canvas_;
        int32_t y = kMargin;
        UseFont(canvas, kTitleHeight, {platform::fsBold});
        canvas.TextOut((document_.pageSize.cx - canvas.TextWidth(heading_.title)) / 2, y, heading_.title);
        y += kTitleHeight + kLineHeight / 2;
        UseFont(canvas, kTextHeight, {});
        canvas.TextOut(kMargin, y, heading_.company);
        canvas.TextOut(right_ - canvas.TextWidth(heading_.date), y, heading_.date);
        y += kLineHeight + kLineHeight / 2;
        UseFont(canvas, kTextHeight, {platform::fsBold});
        for (const PlacedColumn& placed : columns_) Cell(placed, placed.column.label, y);
        y += kLineHeight;
        canvas.Pen()->SetColor(platform::clBlack);
        canvas.MoveTo(kMargin, y);
        canvas.LineTo(right_, y);
        UseFont(canvas, kTextHeight, {});
        y_ = y + kLineHeight / 4;
    }

    void EndPage() { pages_.push_back(std::move(canvas_)); }

    const ListHeading& heading_;
    const platform::TFont& font_;
    std::vector<PlacedColumn> columns_;
    int32_t right_ = kMargin;
    platform::PrintDocument document_;
    std::unique_ptr<TCanvas> canvas_;
    std::vector<std::unique_ptr<TCanvas>> pages_;
    int32_t y_ = 0;
};

}  // namespace

platform::PrintDocument LayOutList(const ListHeading& heading, const std::vector<ListColumn>& columns,
                                   const std::vector<std::vector<std::string>>& rows,
                                   const platform::TFont& font) {
    ListPages pages(heading, columns, font);
    for (const std::vector<std::string>& row : rows) pages.AddRow(row);
    return pages.Finish();
}

}  // namespace framework
