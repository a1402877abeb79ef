#pragma once
// Code pages and conversions between ANSI bytes and wide (UTF-16) text.
//
// Every conversion of this system goes through MultiByteToWide / WideToMultiByte, so a rule that
// applies to one code page (such as extra BIG5 pairs) has exactly one place to live.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr unsigned kCodePageGb = 936;
inline constexpr unsigned kCodePageBig5 = 950;
inline constexpr unsigned kCodePageOem = 437;
inline constexpr unsigned kCodePageUtf8 = 65001;
/// GB's superset that holds every character, GB's own codes unchanged.
inline constexpr unsigned kCodePageGb18030 = 54936;

/// The process ANSI code page: the decimal number in QVR_ACP, 936 when unset or not a number.
/// Read on every call, so a changed environment takes effect at once.
unsigned AnsiCodePage();

/// True for the first byte of a double-byte character (936 and 950: 0x81-0xFE); single-byte code
/// pages have none.
bool IsLeadByte(unsigned char c, unsigned codePage = AnsiCodePage());
/// True for a byte that completes a double-byte character after a lead byte (936 and 950: 0x40-0x7E,
/// 0x80-0xFE; BIG5 texts of the ERP carry pairs with trail bytes 0x80-0xA0, which must stay whole).
bool IsTrailByte(unsigned char c, unsigned codePage = AnsiCodePage());

/// ANSI bytes of `codePage` as wide text; nullopt when the code page is not supported. Never fails
/// otherwise: a pair of the user-defined area becomes its private-use value (UserDefinedArea.h); any
/// other pair that has no character, a lone lead byte and any other invalid byte each become one '?'
/// (U+003F). Embedded NULs are kept.
std::optional<std::u16string> MultiByteToWide(unsigned codePage, std::string_view text);
/// Wide text as ANSI bytes of `codePage`; nullopt when the code page is not supported. A private-use
/// value of the user-defined area becomes its pair; any other character the code page cannot hold,
/// and an unpaired surrogate, become '?'.
std::optional<std::string> WideToMultiByte(unsigned codePage, std::u16string_view text);

/// The same conversions without the extension in force (SetCodePageExtension below): the code page's
/// own, which the screen draws and types with.
std::optional<std::u16string> PlainMultiByteToWide(unsigned codePage, std::string_view text);
std::optional<std::string> PlainWideToMultiByte(unsigned codePage, std::u16string_view text);

/// Conversions with the process ANSI code page (437 when that one is not supported); never fail.
std::u16string AnsiToWide(std::string_view ansi);
std::string WideToAnsi(std::u16string_view wide);

/// Double-byte characters a code page lacks, given private wide values by a layer above (the BIG5
/// code-page fix). While in force, both conversions of `codePage` ask it first, pair by pair and
/// character by character, and hand everything else to iconv, so such pairs survive wide and back.
struct CodePageExtension {
    unsigned codePage;
    /// The private wide value of a lead/trail pair; 0 leaves the pair to iconv.
    char16_t (*pairToWide)(unsigned char lead, unsigned char trail);
    /// The pair of a wide value as lead * 256 + trail; 0 leaves the value to iconv. Surrogates are
    /// never asked.
    uint16_t (*wideToPair)(char16_t wide);
};

/// Puts `extension` in force (nullptr: none), replacing the one before. The object must outlive its
/// time in force. Thread-safe: a conversion already running finishes with what it started with.
void SetCodePageExtension(const CodePageExtension* extension);

/// The offset of the first byte of `text` that is no part of well-formed UTF-8 (a GB or BIG5 byte, say);
/// nullopt when all of it is UTF-8.
std::optional<size_t> FirstInvalidUtf8(std::string_view text);

/// UTF-8 at the database, wire and view boundaries.
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);
std::string WideToUtf8(std::u16string_view wide);
std::u16string Utf8ToWide(std::string_view utf8);

}  // namespace platform
