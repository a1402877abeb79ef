/*
 * Turns a recorded list of canvas operations into a JSON array for the web view, with one inner
 * array per drawn operation. Each entry is tagged "f", "r", "l", "t", "tr" or "i" and followed by
 * coordinates and CSS values. Colours go out as CSS strings, or as null where the brush is clear
 * or no colour results. Bitmaps are not embedded: WebView's ImageKey supplies the key that the
 * entry carries.
 */
#include "platform/web/CanvasJson.h"

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Font.h"
#include "platform/web/Json.h"
#include "platform/web/WebLook.h"
#include "platform/web/WebView.h"

#include <algorithm>

namespace platform::web {
namespace {

std::string Fill(const CanvasOperation& operation) {
    // A clear brush gives an empty string, which callers turn into null or skip.
    return operation.brushStyle == bsClear ? std::string() : CssColor(operation.brushColor);
}

void Color(JsonWriter& out, const std::string& css) {
    if (css.empty())
        out.Null();
    else
        out.String(css);
}

void Rect(JsonWriter& out, const TRect& rect) {
    out.Int(rect.Left).Int(rect.Top).Int(rect.Right).Int(rect.Bottom);
}

int FormatBits(const TTextFormat& format) {
    // Example: tfCenter with tfSingleLine gives 1 | 8 = 9.
    return (format.Contains(tfCenter) ? 1 : 0) | (format.Contains(tfEndEllipsis) ? 2 : 0) |
           (format.Contains(tfRight) ? 4 : 0) | (format.Contains(tfSingleLine) ? 8 : 0) |
           (format.Contains(tfVerticalCenter) ? 16 : 0);
}

// The text, its font and colour as the operation recorded them.
void Text(JsonWriter& out, const CanvasOperation& operation) {
    // Rebuilt from the recorded fields so that ShownUtf8 and CssFont see the font as it was when
    // the text was drawn.
    TFont font;
    font.SetName(operation.fontName);
    font.SetHeight(operation.fontHeight);
    font.SetStyle(operation.fontStyle);
    font.SetCharset(operation.fontCharset);
    out.String(ShownUtf8(operation.text, &font)).String(CssFont(font));
    const std::string color = CssColor(operation.fontColor);
    // Text always has a colour: an empty CSS value becomes black.
    out.String(color.empty() ? "#000000" : color);
    Color(out, Fill(operation));
}

}  // namespace

std::string CanvasJson(const std::vector<CanvasOperation>& operations, WebView& images) {
    JsonWriter out;
    out.BeginArray();
    for (const CanvasOperation& operation : operations) {
        switch (operation.kind) {
            case CanvasOperationKind::FillRect: {
                const std::string fill = Fill(operation);
                // Filling with a clear brush draws nothing, so no entry is written.
                if (fill.empty()) break;
                out.BeginArray().String("f");
                Rect(out, operation.rect);
                out.String(fill).EndArray();
                break;
            }
            case CanvasOperationKind::Rectangle:
                out.BeginArray().String("r");
                Rect(out, operation.rect);
                Color(out, Fill(operation));
                Color(out, CssColor(operation.penColor));
                // Pen widths below 1 go out as 1.
                out.Int(std::max(operation.penWidth, 1)).EndArray();
                break;
            case CanvasOperationKind::Line:
            case CanvasOperationKind::Polyline:
                out.BeginArray().String("l");
                Color(out, CssColor(operation.penColor));
                out.Int(std::max(operation.penWidth, 1));
                // Line and Polyline share the tag, and the points follow flattened as x, y pairs.
                for (const TPoint& point : operation.points) out.Int(point.X).Int(point.Y);
                out.EndArray();
                break;
            case CanvasOperationKind::TextOut: {
                // With no recorded point, the text goes to 0, 0.
                const TPoint at = operation.points.empty() ? TPoint{} : operation.points[0];
                out.BeginArray().String("t").Int(at.X).Int(at.Y);
                Text(out, operation);
                out.EndArray();
                break;
            }
            case CanvasOperationKind::TextRect: {
                // Without a point, the text starts at the rectangle's top-left corner.
                const TPoint at = operation.points.empty() ? TPoint{operation.rect.Left, operation.rect.Top}
                                                           : operation.points[0];
                out.BeginArray().String("tr");
                Rect(out, operation.rect);
                out.Int(at.X).Int(at.Y);
                Text(out, operation);
                // -1 marks an empty format, which keeps it apart from a format whose bits come to
                // 0 because it holds none of the five flags.
                out.Int(operation.textFormat.Empty() ? -1 : FormatBits(operation.textFormat)).EndArray();
                break;
            }
            case CanvasOperationKind::Draw:
                // Missing or empty bitmaps are skipped; only the top-left corner and the image key
                // are written.
                if (!operation.image || operation.image->Empty()) break;
                out.BeginArray()
                    .String("i")
                    .Int(operation.rect.Left)
                    .Int(operation.rect.Top)
                    .String(images.ImageKey(*operation.image))
                    .EndArray();
                break;
        }
    }
    out.EndArray();
    return out.Take();
}

}  // namespace platform::web
