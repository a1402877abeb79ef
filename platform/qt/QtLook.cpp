#include "platform/qt/QtLook.h"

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

// The Windows system colours, in their familiar RGB values, by index.
constexpr std::array<uint32_t, 31> kSystemColors{
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x3399FF, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x434E54, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xFFFFE1, 0xB5B5B5, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0};

}  // namespace

QString DecodeText(std::string_view ansi, const TFont* font) {
    return QString::fromStdU16String(ShownTextOf(ansi, font));
}

std::string EncodeText(const QString& text, const TFont* font) {
    return TypedTextFor(text.toStdU16String(), font);
}

QFont ToQFont(const TFont& font) {
    QFont result;
    result.setFamilies(QStringList{DecodeText(font.Name(), &font)} + FallbackFamilies());
    result.setPixelSize(std::max(std::abs(font.Height()), 1));
    result.setBold(font.Style().Contains(fsBold));
    result.setItalic(font.Style().Contains(fsItalic));
    result.setUnderline(font.Style().Contains(fsUnderline));
    result.setStrikeOut(font.Style().Contains(fsStrikeOut));
    return result;
}

QColor ToQColor(TColor color) {
    if (color == clNone || color == clDefault) return {};
    uint32_t rgb;
    if (color & kSystemColor) {
        const uint32_t index = static_cast<uint32_t>(color) & 0xFF;
        if (index >= kSystemColors.size()) return {};
        rgb = kSystemColors[index];
        return QColor(static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF),
                      static_cast<int>(rgb & 0xFF));
    }
    // TColor keeps blue in the high byte.
    rgb = static_cast<uint32_t>(color);
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>((rgb >> 16) & 0xFF));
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
        default:
            return Qt::ArrowCursor;
    }
}

}  // namespace platform
