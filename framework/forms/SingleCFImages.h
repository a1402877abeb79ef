#pragma once
// The pictures the single-table window adds, drawn in code: the calculator and the colour filter
// (appended to the tool images), and the grid titles' sort arrows.

namespace platform {
class TCustomImageList;
}

namespace framework {

/// Image 0 the calculator, image 1 the colour filter (lists of kToolImageSize square).
void AddSingleToolImages(platform::TCustomImageList& images);
/// Image 0 ascending, image 1 descending (lists of kSortImageSize square).
void AddSortArrows(platform::TCustomImageList& images);

inline constexpr int kSortImageSize = 9;

}  // namespace framework
