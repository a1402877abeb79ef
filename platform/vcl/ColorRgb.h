#pragma once
// A colour's red, green and blue for a view: what a screen paints for a TColor.

#include "platform/vcl/Colors.h"

#include <cstdint>
#include <optional>

namespace platform {

/// The colour as 0xRRGGBB, system colours in their familiar Windows values; nullopt for clNone,
/// clDefault and unknown system colours (the view's own colour shows then).
std::optional<uint32_t> ColorToRgb(TColor color);

}  // namespace platform
