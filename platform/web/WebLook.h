#pragma once
// The model's looks in a browser's terms: texts as the screen shows them (ScreenText.h) in UTF-8,
// colours as CSS colours, fonts as CSS font shorthands, bitmaps as RGBA pixels.

#include "platform/vcl/ColorRgb.h"

#include <string>
#include <string_view>

namespace platform {
class TBitmap;
class TFont;
}  // namespace platform

namespace platform::web {

/// An ANSI text of a control drawn with `font`, as UTF-8.
std::string ShownUtf8(std::string_view ansi, const TFont* font);
/// "#rrggbb"; empty for clNone, clDefault and unknown system colours.
std::string CssColor(TColor color);
/// "bold italic 12px "Name", "WenQuanYi Micro Hei", sans-serif": a font for CSS and a canvas.
std::string CssFont(const TFont& font);
/// The pixels as base64 RGBA, row by row; transparent where a transparent bitmap has its
/// transparent colour.
std::string RgbaBase64(const TBitmap& bitmap);
std::string Base64(std::string_view bytes);

}  // namespace platform::web
