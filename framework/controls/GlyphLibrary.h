#pragma once
// The numbered glyphs that speed buttons pick by number. Each image is a strip of square images of one
// size (the normal look, then the disabled look), drawn in code. 8 is the lookup button, 11 the
// common-phrase lookup.

#include <cstdint>

namespace platform {
class TBitmap;
}

namespace framework {

/// The highest image number held.
int32_t GetMaxBmpID();
/// Puts image `number` into `bitmap`; false for a number that is not held.
bool LoadBmp(platform::TBitmap& bitmap, int32_t number);

}  // namespace framework
