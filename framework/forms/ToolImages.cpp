/*
 * Draws the maintenance windows' command pictures in code and appends them to an image list. Each
 * entry of kDrawings paints onto a fresh Picture, which is a kToolImageSize-square bitmap filled
 * with a background colour that is also set as its transparent colour. AddToolImages runs the
 * entries in array order, so the order of kDrawings fixes the image indexes. Picture draws its
 * lines, boxes, frames, rings and arrow triangles as single pixel writes.
 */
#include "framework/forms/ToolImages.h"

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/ImageList.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace framework {
namespace {

using platform::TBitmap;
using platform::TColor;

// The transparent background: a colour none of the pictures uses.
constexpr TColor kBackground = 0xFF00FF;
constexpr TColor kGreen = 0x008000;
constexpr TColor kRed = 0x0000C0;
constexpr TColor kBlue = 0x800000;
constexpr TColor kDark = 0x404040;

class Picture {
  public:
    Picture() {
        bitmap_.SetSize(kToolImageSize, kToolImageSize);
        bitmap_.Fill(kBackground);
        bitmap_.SetTransparentColor(kBackground);
    }

    const TBitmap& Bitmap() const { return bitmap_; }

    // Walks the longer of the two extents in integer steps, so each step moves at most one pixel
    // along the main axis. Each point paints a thickness-square block that grows right and down
    // from it. Example: (3,3) to (13,13) gives 10 steps through (3,3), (4,4) … (13,13), each
    // painted as a 2x2 block. When both ends coincide, steps is 0 and the one point is painted
    // without dividing.
    void Line(int x0, int y0, int x1, int y1, TColor color, int thickness = 2) {
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= steps; ++i) {
            const int x = steps ? x0 + (x1 - x0) * i / steps : x0;
            const int y = steps ? y0 + (y1 - y0) * i / steps : y0;
            for (int dx = 0; dx < thickness; ++dx)
                for (int dy = 0; dy < thickness; ++dy) bitmap_.SetPixel(x + dx, y + dy, color);
        }
    }
    // Filled, with both bounds inclusive, so Box(7, 2, 10, 15) is 4 pixels wide and 14 tall.
    void Box(int left, int top, int right, int bottom, TColor color) {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) bitmap_.SetPixel(x, y, color);
    }
    // Four one-pixel lines on the inclusive edges, so the corners are painted twice.
    void Frame(int left, int top, int right, int bottom, TColor color) {
        Line(left, top, right, top, color, 1);
        Line(left, bottom, right, bottom, color, 1);
        Line(left, top, left, bottom, color, 1);
        Line(right, top, right, bottom, color, 1);
    }
    // Keeps the pixels whose squared distance from the centre lies between (radius-1)² and
    // radius². Radius 5 keeps 16 to 25, a band about one pixel wide.
    void Ring(int cx, int cy, int radius, TColor color) {
        for (int y = cy - radius - 1; y <= cy + radius + 1; ++y)
            for (int x = cx - radius - 1; x <= cx + radius + 1; ++x) {
                const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                if (d >= (radius - 1) * (radius - 1) && d <= radius * radius) bitmap_.SetPixel(x, y, color);
            }
    }
    /// A triangle pointing left (`left`) or right with its tip at x = `tip`.
    void Arrow(int tip, bool left, TColor color) {
        // Column i from the tip spans rows 9-i to 8+i. The tip column covers rows 8 and 9, and the
        // seventh column covers rows 3 to 14, 12 pixels.
        for (int i = 0; i <= 6; ++i) {
            const int x = left ? tip + i : tip - i;
            Line(x, 9 - i, x, 8 + i, color, 1);
        }
    }

  private:
    TBitmap bitmap_;
};

// Two opposite diagonals, 2 pixels thick.
void Cross(Picture& p, TColor color) {
    p.Line(3, 3, 13, 13, color);
    p.Line(13, 3, 3, 13, color);
}

// The position in this array is the image index, so inserting or moving an entry shifts every
// index after it.
const std::function<void(Picture&)> kDrawings[] = {
    [](Picture& p) {  // add
        p.Box(7, 2, 10, 15, kGreen);
        p.Box(2, 7, 15, 10, kGreen);
    },
    [](Picture& p) {  // query
        p.Ring(7, 7, 5, kBlue);
        p.Line(11, 11, 15, 15, kDark);
    },
    [](Picture& p) {  // edit
        p.Line(3, 14, 13, 4, kBlue, 3);
        p.Line(2, 15, 3, 14, kDark, 2);
    },
    [](Picture& p) { Cross(p, kRed); },  // delete
    [](Picture& p) {                     // print
        p.Frame(5, 2, 12, 7, kDark);
        p.Box(2, 8, 15, 13, kDark);
        p.Box(5, 12, 12, 15, 0xFFFFFF);
        p.Frame(5, 12, 12, 15, kDark);
    },
    [](Picture& p) {  // first
        p.Box(3, 3, 4, 14, kDark);
        p.Arrow(5, true, kDark);
    },
    [](Picture& p) { p.Arrow(5, true, kDark); },   // prior
    [](Picture& p) { p.Arrow(12, false, kDark); },  // next
    [](Picture& p) {                                 // last
        p.Arrow(12, false, kDark);
        p.Box(13, 3, 14, 14, kDark);
    },
    [](Picture& p) {  // refresh
        p.Ring(8, 9, 6, kGreen);
        p.Line(11, 1, 14, 4, kGreen);
    },
    [](Picture& p) {  // OK
        p.Line(2, 9, 6, 13, kGreen, 3);
        p.Line(6, 13, 14, 3, kGreen, 3);
    },
    [](Picture& p) {  // cancel
        p.Ring(8, 8, 7, kRed);
        p.Line(4, 4, 12, 12, kRed);
    },
};

}  // namespace

// A new Picture is made for each drawing, so nothing painted by one drawing shows in the next.
void AddToolImages(platform::TCustomImageList& images) {
    for (const auto& draw : kDrawings) {
        Picture picture;
        draw(picture);
        images.Add(picture.Bitmap());
    }
}

}  // namespace framework
