/*
 * TColor is a plain signed 32-bit integer, so each constant is a compile-time value and not a
 * distinct type. Every RGB constant fits in the low 24 bits and is non-negative. Every system
 * colour has the top bit set and is therefore negative. clNone and clDefault are positive but lie
 * above 0xFFFFFF, so they match neither group.
 */
#pragma once
// Colours, Delphi's TColor: 0x00BBGGRR for RGB values, 0x80000000 | index for the Windows system
// colours (whose actual RGB the view decides), and the special values clNone and clDefault. The
// identifiers are registered, so "clRed" converts wherever a TColor property is set by text.

#include "platform/vcl/TypeInfo.h"

#include <cstdint>

namespace platform {

using TColor = int32_t;

// The cast is needed because 0x80000000 is too large for int32_t as a literal; the result is the
// most negative int32_t. OR-ing a small index into it keeps the sign bit, which is what separates
// system colours from RGB ones.
inline constexpr TColor kSystemColor = static_cast<TColor>(0x80000000);

// The byte order is blue, green, red from high to low. clRed has 0xFF in the lowest byte, and
// clBlue has it in the third.
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
// clLtGray has the same value as clSilver, and clDkGray the same as clGray, so one integer can
// carry two identifiers.
inline constexpr TColor clLtGray = 0xC0C0C0;
inline constexpr TColor clDkGray = 0x808080;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;
// Both special values sit outside the 24-bit RGB range and have the sign bit clear.
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// The index is kept in the low bits. For example, clWindow is 0x80000000 | 5, which is 0x80000005.
inline constexpr TColor clScrollBar = kSystemColor | 0;
inline constexpr TColor clBackground = kSystemColor | 1;
inline constexpr TColor clActiveCaption = kSystemColor | 2;
inline constexpr TColor clInactiveCaption = kSystemColor | 3;
inline constexpr TColor clMenu = kSystemColor | 4;
inline constexpr TColor clWindow = kSystemColor | 5;
inline constexpr TColor clWindowFrame = kSystemColor | 6;
inline constexpr TColor clMenuText = kSystemColor | 7;
inline constexpr TColor clWindowText = kSystemColor | 8;
inline constexpr TColor clCaptionText = kSystemColor | 9;
inline constexpr TColor clActiveBorder = kSystemColor | 10;
inline constexpr TColor clInactiveBorder = kSystemColor | 11;
inline constexpr TColor clAppWorkSpace = kSystemColor | 12;
inline constexpr TColor clHighlight = kSystemColor | 13;
inline constexpr TColor clHighlightText = kSystemColor | 14;
inline constexpr TColor clBtnFace = kSystemColor | 15;
inline constexpr TColor clBtnShadow = kSystemColor | 16;
inline constexpr TColor clGrayText = kSystemColor | 17;
inline constexpr TColor clBtnText = kSystemColor | 18;
inline constexpr TColor clInactiveCaptionText = kSystemColor | 19;
inline constexpr TColor clBtnHighlight = kSystemColor | 20;
inline constexpr TColor cl3DDkShadow = kSystemColor | 21;
inline constexpr TColor cl3DLight = kSystemColor | 22;
inline constexpr TColor clInfoText = kSystemColor | 23;
inline constexpr TColor clInfoBk = kSystemColor | 24;
// No constant here uses index 25.
inline constexpr TColor clHotLight = kSystemColor | 26;
inline constexpr TColor clGradientActiveCaption = kSystemColor | 27;
inline constexpr TColor clGradientInactiveCaption = kSystemColor | 28;
inline constexpr TColor clMenuHighlight = kSystemColor | 29;
inline constexpr TColor clMenuBar = kSystemColor | 30;

/// "TColor": an integer type with the identifiers above.
const TypeInfo& ColorType();

}  // namespace platform
