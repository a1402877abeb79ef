#pragma once
// Delphi-style helpers over ANSI bytes. They know the double-byte characters of the process code page
// (IsLeadByte and IsTrailByte come from CodePage.h): no search matches, and no case change touches,
// the second byte of a double-byte character. Positions are 1-based byte positions, as in Delphi.

#include "platform/core/CodePage.h"
#include "platform/core/NumberText.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ByteKind { Single, Lead, Trail };

/// Length (1 or 2) of the character that starts at byte `index0`: a lead byte and the trail byte after
/// it form one character; any other byte, a lone lead byte included, stands alone.
size_t CharLengthAt(std::string_view s, size_t index0, unsigned codePage = AnsiCodePage());
/// What the byte at `index0` is, found by scanning from the start. A lead byte without a trail byte
/// after it is still a Lead (a text cut inside a character ends in a Lead); beyond the end: Single.
ByteKind ByteTypeAt(std::string_view s, size_t index0, unsigned codePage = AnsiCodePage());

/// 1-based position of the first `sub` in `s` that starts at or after byte `from1` on a character
/// boundary; 0 when there is none, when `sub` is empty or when `from1` is 0.
size_t AnsiPos(std::string_view sub, std::string_view s, size_t from1 = 1,
               unsigned codePage = AnsiCodePage());

/// ASCII letters changed, everything else (double-byte characters in full) kept.
std::string AnsiUpperCase(std::string_view s);
/// AnsiUpperCase of `s` in place, for texts of `codePage`: no allocation for loops over many texts.
void AnsiUpperCaseInPlace(std::string& s, unsigned codePage);
std::string AnsiLowerCase(std::string_view s);
/// Compares ignoring the case of ASCII letters: negative, zero or positive.
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);
bool StartsText(std::string_view prefix, std::string_view s);

/// Without leading and trailing blanks and control characters (bytes up to ' ').
std::string Trim(std::string_view s);
/// The part of `s` that Trim keeps, without copying.
std::string_view TrimmedView(std::string_view s);
/// The lines of a text ending in LF or CR LF, without their line ends; views into `text`.
std::vector<std::string_view> SplitLines(std::string_view text);

std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

/// Every occurrence of `from` that starts on a character boundary replaced by `to`, left to right;
/// `s` unchanged when `from` is empty.
std::string StringReplaceAll(std::string_view s, std::string_view from, std::string_view to,
                             bool ignoreCase = false);

/// printf into a std::string.
[[gnu::format(printf, 1, 2)]] std::string Format(const char* fmt, ...);

}  // namespace platform
