#pragma once
// A canvas's recorded operations as JSON, for the browser to replay on a <canvas> as the Qt view
// replays them with a painter. Each operation is an array led by its kind:
//   ["f", l, t, r, b, fill]                         fill a rectangle
//   ["r", l, t, r, b, fill|null, pen|null, width]    a rectangle with its frame inside
//   ["l", pen|null, width, x0, y0, x1, y1, ...]      a line or polyline
//   ["t", x, y, text, font, colour, fill|null]       text from its top left corner
//   ["tr", l, t, r, b, x, y, text, font, colour, fill|null, format]   text clipped to a box; format
//       -1 for plain text at (x, y), else the bits 1 centre, 2 end ellipsis, 4 right, 8 single line,
//       16 vertically centred
//   ["i", x, y, image]                               an image of the update's image table

#include "platform/vcl/Canvas.h"

#include <string>
#include <vector>

namespace platform::web {

class WebView;

std::string CanvasJson(const std::vector<CanvasOperation>& operations, WebView& images);

}  // namespace platform::web
