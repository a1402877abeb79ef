#include "platform/qt/CanvasReplay.h"

#include "platform/qt/QtImages.h"
#include "platform/qt/QtLook.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <optional>

namespace platform {

namespace {

QRect ToQRect(const TRect& rect) {
    return QRect(rect.Left, rect.Top, rect.Width(), rect.Height());
}

// The painter's font while a picture is replayed: set again only when an operation was recorded with
// another one. A picture changes its font seldom, and each change costs a lookup of the font and its
// metrics (a printed list draws hundreds of texts a page in two fonts).
class ReplayFonts {
  public:
    explicit ReplayFonts(QPainter& painter) : painter_(painter) {}

    /// Makes the operation's font the painter's and answers it as the model has it.
    const TFont& Use(const CanvasOperation& operation) {
        if (!metrics_ || font_.Name() != operation.fontName || font_.Height() != operation.fontHeight ||
            font_.Style() != operation.fontStyle || font_.Charset() != operation.fontCharset) {
            font_.SetName(operation.fontName);
            font_.SetHeight(operation.fontHeight);
            font_.SetStyle(operation.fontStyle);
            font_.SetCharset(operation.fontCharset);
            painter_.setFont(ToQFont(font_));
            metrics_.emplace(painter_.font());
            exactMetrics_.emplace(painter_.font());
        }
        return font_;
    }
    /// The metrics of the font Use set, in whole and in fractional units.
    const QFontMetrics& Metrics() const { return *metrics_; }
    const QFontMetricsF& ExactMetrics() const { return *exactMetrics_; }

  private:
    QPainter& painter_;
    TFont font_;
    std::optional<QFontMetrics> metrics_;
    std::optional<QFontMetricsF> exactMetrics_;
};

void Fill(QPainter& painter, const QRect& rect, const CanvasOperation& operation) {
    const QColor color = ToQColor(operation.brushColor);
    if (operation.brushStyle != bsClear && color.isValid()) painter.fillRect(rect, color);
}

void SetPen(QPainter& painter, const CanvasOperation& operation) {
    const QColor color = ToQColor(operation.penColor);
    painter.setPen(color.isValid() ? QPen(color, std::max(operation.penWidth, 1)) : QPen(Qt::NoPen));
}

// Text starts at its top left corner, as a canvas writes it; an opaque brush fills behind it.
void Text(QPainter& painter, ReplayFonts& fonts, const CanvasOperation& operation, const QRect* clip) {
    const QString text = DecodeText(operation.text, &fonts.Use(operation));
    const QFontMetrics& metrics = fonts.Metrics();
    const QPoint at = !operation.points.empty() ? QPoint(operation.points[0].X, operation.points[0].Y)
                      : clip                    ? clip->topLeft()
                                                : QPoint();
    const QRect box(at, QSize(metrics.horizontalAdvance(text), metrics.height()));
    painter.save();
    if (clip) {
        Fill(painter, *clip, operation);
        painter.setClipRect(*clip, Qt::IntersectClip);
    } else {
        Fill(painter, box, operation);
    }
    const QColor color = ToQColor(operation.fontColor);
    painter.setPen(color.isValid() ? color : QColor(Qt::black));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter.restore();
}

// Text laid into its box by its format, measured with the font it is drawn in: measured once and
// drawn from its baseline where the format places it, as a one-line layout would, without laying it
// out again.
void FormattedText(QPainter& painter, ReplayFonts& fonts, const CanvasOperation& operation) {
    QString text = DecodeText(operation.text, &fonts.Use(operation));
    const QFontMetricsF& metrics = fonts.ExactMetrics();
    const TTextFormat format = operation.textFormat;
    if (format.Contains(tfSingleLine))
        for (QChar& c : text)
            if (c.unicode() < 0x20) c = QLatin1Char(' ');
    const QRect box = ToQRect(operation.rect);
    const QRectF room(box);
    qreal width = metrics.horizontalAdvance(text);
    // Whole characters only: the ellipsis takes the place of those that do not fit.
    if (format.Contains(tfEndEllipsis) && width > room.width()) {
        text = metrics.elidedText(text, Qt::ElideRight, room.width());
        width = metrics.horizontalAdvance(text);
    }
    const qreal left = format.Contains(tfRight)    ? room.right() - width
                       : format.Contains(tfCenter) ? room.left() + (room.width() - width) / 2
                                                   : room.left();
    const qreal top = format.Contains(tfVerticalCenter) ? room.top() + (room.height() - metrics.height()) / 2
                                                        : room.top();
    Fill(painter, box, operation);
    const QColor color = ToQColor(operation.fontColor);
    painter.setPen(color.isValid() ? color : QColor(Qt::black));
    // A text inside its box needs no clipping, which would cost a state of its own (in a PDF too).
    const bool inside = width <= room.width() && metrics.height() <= room.height();
    if (!inside) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    painter.drawText(QPointF(left, top + metrics.ascent()), text);
    if (!inside) painter.restore();
}

void Replay(QPainter& painter, ReplayFonts& fonts, const CanvasOperation& operation) {
    switch (operation.kind) {
        case CanvasOperationKind::FillRect:
            Fill(painter, ToQRect(operation.rect), operation);
            break;
        case CanvasOperationKind::Rectangle: {
            const QRect rect = ToQRect(operation.rect);
            Fill(painter, rect, operation);
            SetPen(painter, operation);
            painter.setBrush(Qt::NoBrush);
            // The frame lies inside the rectangle, as a canvas draws it.
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
            break;
        }
        case CanvasOperationKind::Line:
        case CanvasOperationKind::Polyline: {
            SetPen(painter, operation);
            QPolygon points;
            for (const TPoint& point : operation.points) points << QPoint(point.X, point.Y);
            painter.drawPolyline(points);
            break;
        }
        case CanvasOperationKind::TextOut:
            Text(painter, fonts, operation, nullptr);
            break;
        case CanvasOperationKind::TextRect: {
            if (!operation.textFormat.Empty()) {
                FormattedText(painter, fonts, operation);
                break;
            }
            const QRect clip = ToQRect(operation.rect);
            Text(painter, fonts, operation, &clip);
            break;
        }
        case CanvasOperationKind::Draw:
            if (operation.image)
                painter.drawImage(operation.rect.Left, operation.rect.Top,
                                  ToQImage(*operation.image, operation.image->Transparent()));
            break;
    }
}

}  // namespace

void ReplayCanvas(QPainter& painter, const std::vector<CanvasOperation>& operations) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    ReplayFonts fonts(painter);
    for (const CanvasOperation& operation : operations) Replay(painter, fonts, operation);
    painter.restore();
}

}  // namespace platform
