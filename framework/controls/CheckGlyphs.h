#pragma once
// The grid's two check-box glyphs, drawn in code: a 13 by 13 sunken box on an olive background (the
// transparent colour), the checked one with a blue and navy tick.

namespace platform {
class TBitmap;
}

namespace framework {

/// Fills `bitmap` with the 19 by 14 glyph, checked or not, and makes it transparent.
void DrawCheckGlyph(platform::TBitmap& bitmap, bool checked);

}  // namespace framework
