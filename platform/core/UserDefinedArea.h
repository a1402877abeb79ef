#pragma once
// The user-defined areas of the double-byte code pages: pairs the code page reserves for characters a
// user adds. They hold no character of their own; as on Windows, each pair converts to a value of the
// private use area and back, so a pair survives every trip through wide text:
//
//   936   AAA1-AFFE, F8A1-FEFE, A140-A7A0 (trails 40-7E, 80-A0)   <->  U+E000-U+E765
//   950   FA40-FEFE, 8E40-A0FE, 8140-8DFE (trails 40-7E, A1-FE)   <->  U+E000-U+F6B0

#include <cstdint>

namespace platform {

/// The private-use value of a pair of the user-defined area of `codePage`; 0 for any other pair and
/// for code pages without such an area.
char16_t UserDefinedPairToWide(unsigned codePage, unsigned char lead, unsigned char trail);
/// The pair (lead * 256 + trail) that a private-use value stands for in `codePage`; 0 when the value
/// lies outside the code page's user-defined area.
uint16_t WideToUserDefinedPair(unsigned codePage, char16_t wide);

}  // namespace platform
