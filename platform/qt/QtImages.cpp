/*
 * Turns model bitmaps into Qt images and icons: ToQImage copies the pixels one by one, and the two
 * icon builders cut or fetch a bitmap and convert it with transparency on.
 */
#include "platform/qt/QtImages.h"

#include "platform/qt/QtLook.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/ImageList.h"

#include <QPixmap>

#include <algorithm>

namespace platform {

QImage ToQImage(const TBitmap& bitmap, bool transparent) {
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32);
    const TColor clear = bitmap.TransparentColor();
    for (int32_t y = 0; y < bitmap.Height(); ++y)
        for (int32_t x = 0; x < bitmap.Width(); ++x) {
            const TColor pixel = bitmap.Pixel(x, y);
            image.setPixelColor(x, y,
                                transparent && pixel == clear ? QColor(Qt::transparent) : ToQColor(pixel));
        }
    return image;
}

QIcon GlyphIcon(const TBitmap& strip, int count) {
    if (strip.Empty()) return {};
    const QImage all = ToQImage(strip, true);
    // Each image's width: with count 4, a 64-pixel strip gives 16, and a count of 0 or 1 takes the
    // whole strip.
    const int width = strip.Width() / std::max(count, 1);
    QIcon icon(QPixmap::fromImage(all.copy(0, 0, width, all.height())));
    if (count >= 2)
        icon.addPixmap(QPixmap::fromImage(all.copy(width, 0, width, all.height())), QIcon::Disabled);
    return icon;
}

QIcon ImageListIcon(const TCustomImageList* images, int index) {
    TBitmap bitmap;
    // A null list, or an index the list cannot fill into the bitmap, gives a null icon.
    if (!images || !images->GetBitmap(index, bitmap)) return {};
    return QIcon(QPixmap::fromImage(ToQImage(bitmap, true)));
}

}  // namespace platform
