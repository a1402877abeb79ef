#include "platform/qt/CanvasReplay.h"

#include "platform/qt/QtImages.h"
#include "platform/qt/QtLook.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace platform {
namespace {

QRect ToQRect(const TRect& rect) {
    return QRect(rect.Left, rect.Top, rect.Width(), rect.Height());
}

// Takes the font an operation was recorded with.
void SetFont(TFont& font, const CanvasOperation& operation) {
    font.SetName(operation.fontName);
    font.SetHeight(operation.fontHeight);
    font.SetStyle(operation.fontStyle);
    font.SetCharset(operation.fontCharset);
}

void Fill(QPainter& painter, const QRect& rect, const CanvasOperation& operation) {
    const QColor color = ToQColor(operation.brushColor);
    if (operation.brushStyle != bsClear && color.isValid()) painter.fillRect(rect, color);
}

void SetPen(QPainter& painter, const CanvasOperation& operation) {
    const QColor color = ToQColor(operation.penColor);
    painter.setPen(color.isValid() ? QPen(color, std::max(operation.penWidth, 1)) : QPen(Qt::NoPen));
}

// Text starts at its top left corner, as a canvas writes it; an opaque brush fills behind it.
void Text(QPainter& painter, const CanvasOperation& operation, const QRect* clip) {
    TFont font;
    SetFont(font, operation);
    const QString text = DecodeText(operation.text, &font);
    painter.setFont(ToQFont(font));
    const QFontMetrics metrics(painter.font());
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

// Text laid into its box by its format, measured with the font it is drawn in.
void FormattedText(QPainter& painter, const CanvasOperation& operation) {
    TFont font;
    SetFont(font, operation);
    QString text = DecodeText(operation.text, &font);
    const TTextFormat format = operation.textFormat;
    if (format.Contains(tfSingleLine))
        for (QChar& c : text)
            if (c.unicode() < 0x20) c = QLatin1Char(' ');
    painter.setFont(ToQFont(font));
    const QRect box = ToQRect(operation.rect);
    // Whole characters only: the ellipsis takes the place of those that do not fit.
    if (format.Contains(tfEndEllipsis))
        text = QFontMetrics(painter.font()).elidedText(text, Qt::ElideRight, box.width());
    int flags = Qt::TextSingleLine;
    flags |= format.Contains(tfRight)    ? Qt::AlignRight
             : format.Contains(tfCenter) ? Qt::AlignHCenter
                                         : Qt::AlignLeft;
    flags |= format.Contains(tfVerticalCenter) ? Qt::AlignVCenter : Qt::AlignTop;
    painter.save();
    Fill(painter, box, operation);
    painter.setClipRect(box, Qt::IntersectClip);
    const QColor color = ToQColor(operation.fontColor);
    painter.setPen(color.isValid() ? color : QColor(Qt::black));
    painter.drawText(box, flags, text);
    painter.restore();
}

void Replay(QPainter& painter, const CanvasOperation& operation) {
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
            Text(painter, operation, nullptr);
            break;
        case CanvasOperationKind::TextRect: {
            if (!operation.textFormat.Empty()) {
                FormattedText(painter, operation);
                break;
            }
            const QRect clip = ToQRect(operation.rect);
            Text(painter, operation, &clip);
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
    for (const CanvasOperation& operation : operations) Replay(painter, operation);
    painter.restore();
}

}  // namespace platform
