/*
 * Converts the model's texts, fonts, colours, alignments and cursors into Qt values; texts pass
 * through the code page of the given font's character set in both directions, and fonts reuse that
 * decoding for their family name.
 */
#include "platform/qt/QtLook.h"

#include "platform/vcl/ColorRgb.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/ScreenText.h"

#include <array>
#include <cstdlib>

namespace platform {
namespace {

// The families tried after the font's own, for the Chinese characters Western fonts lack.
const QStringList& FallbackFamilies() {
    static const QStringList families{"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Sans Serif"};
    return families;
}

}  // namespace

QString DecodeText(std::string_view ansi, const TFont* font) {
    return QString::fromStdU16String(ShownTextOf(ansi, font));
}

std::string EncodeText(const QString& text, const TFont* font) {
    return TypedTextFor(text.toStdU16String(), font);
}

QFont ToQFont(const TFont& font) {
    QFont result;
    // The font's own family comes first, then the fallbacks Qt tries for the characters it lacks.
    result.setFamilies(QStringList{DecodeText(font.Name(), &font)} + FallbackFamilies());
    // Height may be negative; its magnitude becomes the pixel size, never below 1, so -12 gives 12
    // and 0 gives 1.
    result.setPixelSize(std::max(std::abs(font.Height()), 1));
    result.setBold(font.Style().Contains(fsBold));
    result.setItalic(font.Style().Contains(fsItalic));
    result.setUnderline(font.Style().Contains(fsUnderline));
    result.setStrikeOut(font.Style().Contains(fsStrikeOut));
    return result;
}

QColor ToQColor(TColor color) {
    const std::optional<uint32_t> rgb = ColorToRgb(color);
    if (!rgb) return {};
    // Red comes from bits 16 and up, green from bits 8 to 15 and blue from bits 0 to 7: 0x102030
    // gives 16, 32, 48.
    return QColor(static_cast<int>(*rgb >> 16), static_cast<int>((*rgb >> 8) & 0xFF),
                  static_cast<int>(*rgb & 0xFF));
}

Qt::Alignment AlignmentOf(TAlignment alignment) {
    switch (alignment) {
        case taRightJustify:
            return Qt::AlignRight | Qt::AlignVCenter;
        case taCenter:
            return Qt::AlignCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

Qt::CursorShape CursorShapeOf(TCursor cursor) {
    switch (cursor) {
        case crHourGlass:
        case crSQLWait:
            return Qt::WaitCursor;
        case crAppStart:
            return Qt::BusyCursor;
        case crIBeam:
            return Qt::IBeamCursor;
        case crCross:
            return Qt::CrossCursor;
        case crHandPoint:
            return Qt::PointingHandCursor;
        case crNo:
        case crNoDrop:
            return Qt::ForbiddenCursor;
        case crHelp:
            return Qt::WhatsThisCursor;
        // Every other cursor shows the arrow.
        default:
            return Qt::ArrowCursor;
    }
}

}  // namespace platform
