#pragma once
// The model's bitmaps in Qt terms: canvas images, button glyphs and image-list images.

#include <QIcon>
#include <QImage>

namespace platform {

class TBitmap;
class TCustomImageList;

/// The pixels of a bitmap; with `transparent` its transparent colour becomes see-through.
QImage ToQImage(const TBitmap& bitmap, bool transparent);
/// A button's glyph strip of `count` images side by side (up, disabled, clicked, down): the first
/// shows normally, the second (when there is one) when disabled. Glyphs are always drawn
/// transparently. A null icon for an empty glyph.
QIcon GlyphIcon(const TBitmap& strip, int count);
/// Image `index` of the list, see-through where its bottom-left colour is; a null icon when the list
/// is missing or has no such image.
QIcon ImageListIcon(const TCustomImageList* images, int index);

}  // namespace platform
