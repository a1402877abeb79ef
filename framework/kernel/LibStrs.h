#pragma once
// The runtime library: stateless helpers for text fields, fixed-width texts, the five date styles,
// compact dates, durations, amounts, variants and their code pages, and the alert log files that are
// the framework's common error sink.
//
// All text is ANSI in the user's code page. Searches are multi-byte aware; positions are 1-based.
// Helpers never raise on bad input: they return the neutral values documented with each one.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"

namespace framework {

using platform::TDateTime;
using platform::Variant;

// --- Texts and fields -------------------------------------------------------------------------------

/// Puts fill characters (character code `fillCode`, a blank by default) in front of `text` until it
/// is `width` bytes long; longer texts are returned unchanged.
std::string PadLeft(std::string_view text, int width, int fillCode = ' ');
/// As PadLeft, appending the fill characters.
std::string PadRight(std::string_view text, int width, int fillCode = ' ');

/// The n-th field (1-based) of `text` split at `separator`; empty when n is out of range.
std::string GetToken(std::string_view text, std::string_view separator, int n);
/// Removes and returns the part before the first separator; without one, the whole text.
std::string PopToken(std::string& text, std::string_view separator);
/// Occurrences of `separator` plus one; 0 for an empty text.
int CountFields(std::string_view text, char separator);
/// Replaces every occurrence of `oldText` by `newText` (nothing when the two are equal ignoring
/// case), then trims blanks and control characters from both ends when `trim` is set.
std::string ReplaceAll(std::string_view text, std::string_view oldText, std::string_view newText,
                       bool trim = false);
/// A text as an SQL literal of the ERP's SQL: in single quotes, inner single quotes doubled.
std::string QuotedSqlText(std::string_view text);
/// Decimal digits padded with zeros to `width` digits; a minus sign goes in front of the zeros.
std::string ZeroPadInt(int width, int64_t value);
/// The Chinese caption of a dialog button ("Yes" -> "是(&Y)"); other names are returned unchanged.
std::string ButtonCaption(std::string_view name);

// --- Date styles ------------------------------------------------------------------------------------
// Styles: 1 Y-M-D, 2 M-D-Y, 3 D-M-Y, 4 Minguo year with at least two digits, 5 with at least three.

std::string DateToStyledText(int style, std::string_view separator, TDateTime date);
std::string DateTimeToStyledText(int style, std::string_view separator, TDateTime dateTime);
/// The date of a styled text; days beyond the month roll over; 0 for anything invalid.
TDateTime StyledTextToDate(std::string_view text, int style, std::string_view separator);
/// The compact YYYYMMDD form of a styled text, without calendar check; "0" when a part is missing.
std::string StyledTextToCompact(std::string_view text, int style, std::string_view separator);
/// The date of a compact text YYYYMMDD; 0 when it is malformed or not a real date.
TDateTime CompactToDate(std::string_view compact);
/// The date-time of a compact text YYYYMMDDhhnnsszzz; 0 when it is malformed.
TDateTime CompactToDateTime(std::string_view compact);
/// True for an empty text and for real dates from 17530101 to 99991231.
bool IsValidCompactDate(std::string_view compact);

// --- Durations and amounts --------------------------------------------------------------------------

/// "hhhh:nn:ss" with at least four hour digits and a leading "-" when negative.
std::string SecondsToDuration(int64_t seconds);
/// [total seconds, duration text] of first + sign * second; [0, "000:00:00"] for invalid input.
Variant AddDurations(std::string_view first, std::string_view second, int sign);
/// Decimal rounding, half away from zero, robust against binary representation (2.675 -> 2.68).
double RoundFloat(int decimals, double value);
/// 0 when the two amounts differ by less than 1e-10, otherwise -1 or 1.
int CompareFloat(double a, double b);

// --- Variants, addresses, paths ---------------------------------------------------------------------

Variant IfThenVar(bool condition, const Variant& a, const Variant& b);
bool VarIsEmptyOrNull(const Variant& value);
/// True only for the exact text "127.0.0.1": the application server then runs in-process.
bool IsLoopbackAddress(std::string_view address);
/// The installation folder of the runtime environment (client, else server), or "".
std::string GetRuntimePath();

// --- Code pages -------------------------------------------------------------------------------------

/// Wide text to ANSI in `codePage`; an unsupported code page falls back to the process code page.
std::string WideToCodePage(std::u16string_view text, unsigned codePage);
/// ANSI text in `codePage` to wide; an unsupported code page falls back to the process code page.
std::u16string CodePageToWide(std::string_view text, unsigned codePage);
/// The code page in which the screen shows the texts of an interface code page ("936", "950", or
/// another such as "437": the process code page), as the fonts' character sets make it.
unsigned ScreenCodePage(std::string_view uiCodePage);
/// A text the screen shows, as wide text: what the screen draws, characters carried by linked pairs
/// included. Texts leaving the process as the user saw them (exports) pass here.
std::u16string ScreenTextToWide(std::string_view text, std::string_view uiCodePage);
/// A copy whose wide strings (scalar, or elements of 1-D arrays recursively and 2-D arrays) are
/// ANSI in `codePage`, a character it lacks carried by a linked pair. Strings received from the
/// application server pass here.
Variant VarWideToCodePage(const Variant& value, unsigned codePage);
/// The mirror of VarWideToCodePage, linked pairs sent as their characters. Strings sent to the
/// application server pass here.
Variant VarCodePageToWide(const Variant& value, unsigned codePage);

// --- Alert log --------------------------------------------------------------------------------------

/// Appends one time-stamped line to Log/Alert_<name>_<period> under the runtime path ("M", "Y": monthly,
/// yearly; else daily); a name that is no plain file name goes to Alert_Unnamed. False: not written.
bool WriteAlertLog(std::string_view name, std::string_view message, std::string_view period = "D");

}  // namespace framework
