#include "platform/vcl/ColorRgb.h"

#include <array>

namespace platform {

std::optional<uint32_t> ColorToRgb(TColor color) {
    // The Windows system colours, in their familiar RGB values, by index.
    static constexpr std::array<uint32_t, 31> kSystemColors{
        0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
        0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x3399FF, 0xFFFFFF, 0xF0F0F0,
        0xA0A0A0, 0x6D6D6D, 0x000000, 0x434E54, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
        0xFFFFE1, 0xB5B5B5, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0};
    if (color == clNone || color == clDefault) return std::nullopt;
    if (color & kSystemColor) {
        const uint32_t index = static_cast<uint32_t>(color) & 0xFF;
        if (index >= kSystemColors.size()) return std::nullopt;
        return kSystemColors[index];
    }
    // TColor keeps blue in the high byte.
    const auto bgr = static_cast<uint32_t>(color);
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

}  // namespace platform
