#pragma once
// The pictures of the maintenance windows' commands, drawn in code: add, query, edit, delete, print,
// first, prior, next, last, refresh, OK and cancel, in this order (image indexes 0 to 11).

namespace platform {
class TCustomImageList;
}

namespace framework {

/// The size of the command pictures.
inline constexpr int kToolImageSize = 18;

/// Appends the twelve command pictures to `images` (which should be kToolImageSize square).
void AddToolImages(platform::TCustomImageList& images);

}  // namespace framework
