#include "framework/forms/ListPrint.h"

#include "framework/data/MessageFormat.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Font.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <utility>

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

// Lays out one page at a time, each with its heading, column titles, rows and foot. Every page but
// the last holds as many rows as fit, so the page count is known from the row count beforehand.
class ListPageLayout : public platform::PageSource {
  public:
    ListPageLayout(ListHeading heading, const std::vector<ListColumn>& columns,
                   std::shared_ptr<ListRows> rows, const platform::TFont& font, platform::TSize pageSize)
        : heading_(std::move(heading)), rows_(std::move(rows)), pageSize_(pageSize) {
        font_.Assign(font);
        const double wanted = WantedWidth(columns);
        // The columns fill the printable width in the grid's proportions: wider ones are narrowed,
        // and a list narrower than the page is widened rather than leaving the page half empty.
        const double room = pageSize_.cx - 2 * kMargin;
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
        TCanvas measured;
        rowsPerPage_ = std::max(1, (Bottom() - Heading(measured)) / kLineHeight);
        pageCount_ = std::max(1, (rows_->Count() + rowsPerPage_ - 1) / rowsPerPage_);
    }

    static double WantedWidth(const std::vector<ListColumn>& columns) {
        return std::accumulate(columns.begin(), columns.end(), 0.0, [](double sum, const ListColumn& c) {
            return sum + c.width * kPointsPerPixel;
        });
    }

    void Rewind() override {
        rows_->Rewind();
        page_ = 0;
    }

    bool NextPage(platform::PrintPage& page) override {
        if (page_ == pageCount_ || rows_->Stopped()) return false;
        TCanvas canvas;
        int32_t y = Heading(canvas);
        for (int line = 0; line < rowsPerPage_ && rows_->Next(texts_); ++line, y += kLineHeight)
            for (size_t i = 0; i < columns_.size() && i < texts_.size(); ++i)
                Cell(canvas, columns_[i], texts_[i], y);
        if (rows_->Stopped()) return false;
        ++page_;
        UseFont(canvas, kTextHeight, {});
        const std::string foot = FormatMessage(heading_.pageFormat, {page_, pageCount_});
        canvas.TextOut((pageSize_.cx - canvas.TextWidth(foot)) / 2, pageSize_.cy - kMargin + kLineHeight / 2,
                       foot);
        page.operations = canvas.Operations();
        return true;
    }

    bool Stopped() const override { return rows_->Stopped(); }

  private:
    struct PlacedColumn {
        ListColumn column;
        int32_t left;
        int32_t width;
    };

    int32_t Bottom() const { return pageSize_.cy - kMargin; }

    void UseFont(TCanvas& canvas, int32_t height, platform::TFontStyles style) const {
        canvas.Font()->Assign(font_);
        canvas.Font()->SetHeight(-height);
        canvas.Font()->SetStyle(style);
        canvas.Font()->SetColor(platform::clBlack);
        canvas.Brush()->SetStyle(platform::bsClear);
    }

    // One line per row: line breaks and tabs print as blanks, and a text wider than its column ends
    // at a whole character with an ellipsis instead of being cut through a glyph.
    static void Cell(TCanvas& canvas, const PlacedColumn& placed, const std::string& text, int32_t top) {
        const TRect box{placed.left + kCellPadding, top, placed.left + placed.width - kCellPadding,
                        top + kLineHeight};
        platform::TTextFormat format{platform::tfSingleLine, platform::tfEndEllipsis,
                                     platform::tfVerticalCenter};
        if (placed.column.alignment == platform::taRightJustify) format.Include(platform::tfRight);
        if (placed.column.alignment == platform::taCenter) format.Include(platform::tfCenter);
        canvas.TextRect(box, OneLine(text), format);
    }

    static std::string OneLine(std::string text) {
        // Trail bytes of GB and BIG5 pairs lie above 0x3F, so no pair is touched.
        for (char& c : text)
            if (static_cast<unsigned char>(c) < 0x20) c = ' ';
        return text;
    }

    // The title, the company and date, and the column titles underlined; answers the first row's top.
    int32_t Heading(TCanvas& canvas) const {
        int32_t y = kMargin;
        UseFont(canvas, kTitleHeight, {platform::fsBold});
        canvas.TextOut((pageSize_.cx - canvas.TextWidth(heading_.title)) / 2, y, heading_.title);
        y += kTitleHeight + kLineHeight / 2;
        UseFont(canvas, kTextHeight, {});
        canvas.TextOut(kMargin, y, heading_.company);
        canvas.TextOut(right_ - canvas.TextWidth(heading_.date), y, heading_.date);
        y += kLineHeight + kLineHeight / 2;
        UseFont(canvas, kTextHeight, {platform::fsBold});
        for (const PlacedColumn& placed : columns_) Cell(canvas, placed, placed.column.label, y);
        y += kLineHeight;
        canvas.Pen()->SetColor(platform::clBlack);
        canvas.MoveTo(kMargin, y);
        canvas.LineTo(right_, y);
        UseFont(canvas, kTextHeight, {});
        return y + kLineHeight / 4;
    }

    const ListHeading heading_;
    const std::shared_ptr<ListRows> rows_;
    const platform::TSize pageSize_;
    platform::TFont font_;
    std::vector<PlacedColumn> columns_;
    int32_t right_ = kMargin;
    int rowsPerPage_ = 1;
    int pageCount_ = 1;
    int page_ = 0;
    std::vector<std::string> texts_;
};

class ListRowsAtHand : public ListRows {
  public:
    explicit ListRowsAtHand(std::vector<std::vector<std::string>> rows) : rows_(std::move(rows)) {}
    int Count() const override { return static_cast<int>(rows_.size()); }
    void Rewind() override { next_ = 0; }
    bool Next(std::vector<std::string>& texts) override {
        if (next_ == rows_.size()) return false;
        texts = rows_[next_++];
        return true;
    }

  private:
    std::vector<std::vector<std::string>> rows_;
    size_t next_ = 0;
};

}  // namespace

platform::PrintDocument ListDocument(const ListHeading& heading, const std::vector<ListColumn>& columns,
                                     std::shared_ptr<ListRows> rows, const platform::TFont& font) {
    platform::PrintDocument document;
    document.pageSize =
        ListPageLayout::WantedWidth(columns) > kPortrait.cx - 2 * kMargin ? kLandscape : kPortrait;
    document.charset = font.Charset();
    document.title = heading.title;
    document.pages =
        std::make_shared<ListPageLayout>(heading, columns, std::move(rows), font, document.pageSize);
    return document;
}

platform::PrintDocument LayOutList(const ListHeading& heading, const std::vector<ListColumn>& columns,
                                   std::vector<std::vector<std::string>> rows, const platform::TFont& font) {
    return ListDocument(heading, columns, std::make_shared<ListRowsAtHand>(std::move(rows)), font);
}

}  // namespace framework
