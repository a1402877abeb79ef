#include "platform/core/AnsiString.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>

namespace platform {
namespace {

unsigned char Byte(std::string_view s, size_t index0) {
    return static_cast<unsigned char>(s[index0]);
}

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Which bytes lead a pair and which complete one, as tables: loops over many texts look a byte up
// instead of asking the code page. The tables of the code page asked last are kept.
struct PairBytes {
    std::array<bool, 256> lead{};
    std::array<bool, 256> trail{};
};

const PairBytes& PairBytesOf(unsigned codePage) {
    thread_local PairBytes bytes;
    thread_local unsigned filledFor = 0;  // no code page is 0; IsLeadByte knows no pairs there either
    if (filledFor != codePage) {
        for (unsigned b = 0; b < 256; ++b) {
            bytes.lead[b] = IsLeadByte(static_cast<unsigned char>(b), codePage);
            bytes.trail[b] = IsTrailByte(static_cast<unsigned char>(b), codePage);
        }
        filledFor = codePage;
    }
    return bytes;
}

size_t PairLength(std::string_view s, size_t index0, const PairBytes& bytes) {
    return index0 + 1 < s.size() && bytes.lead[Byte(s, index0)] && bytes.trail[Byte(s, index0 + 1)] ? 2 : 1;
}

// Lead bytes are never below 0x80, so ASCII bytes need no look-up.
template <class Fold>
void FoldSingleBytesInPlace(std::string& s, Fold fold, unsigned codePage) {
    const PairBytes& bytes = PairBytesOf(codePage);
    for (size_t i = 0; i < s.size();) {
        const size_t length = Byte(s, i) < 0x80 ? 1 : PairLength(s, i, bytes);
        if (length == 1) s[i] = fold(s[i]);
        i += length;
    }
}

template <class Fold>
std::string FoldSingleBytes(std::string_view s, Fold fold) {
    std::string result(s);
    FoldSingleBytesInPlace(result, fold, AnsiCodePage());
    return result;
}

// Case-insensitive for single-byte characters only. The character structure of `a` decides for both:
// two bytes that differ only in case are both ASCII letters, so up to the first difference both texts
// split into the same characters.
int CompareFolded(std::string_view a, std::string_view b, unsigned codePage) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common;) {
        const size_t length = CharLengthAt(a, i, codePage);
        for (size_t k = i; k < i + length && k < common; ++k) {
            const auto ca = static_cast<unsigned char>(length == 1 ? UpperAscii(a[k]) : a[k]);
            const auto cb = static_cast<unsigned char>(length == 1 ? UpperAscii(b[k]) : b[k]);
            if (ca != cb) return ca < cb ? -1 : 1;
        }
        i += length;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

size_t LeadingBlanks(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    return i;
}

// Blanks are below any trail byte, so cutting them never splits a character.
size_t TrailingBlanks(std::string_view s) {
    size_t i = s.size();
    while (i > 0 && IsBlank(s[i - 1])) --i;
    return s.size() - i;
}

}  // namespace

size_t CharLengthAt(std::string_view s, size_t index0, unsigned codePage) {
    return PairLength(s, index0, PairBytesOf(codePage));
}

ByteKind ByteTypeAt(std::string_view s, size_t index0, unsigned codePage) {
    if (index0 >= s.size()) return ByteKind::Single;
    size_t start = 0;
    while (true) {
        const size_t length = CharLengthAt(s, start, codePage);
        if (start + length > index0) break;
        start += length;
    }
    if (start < index0) return ByteKind::Trail;
    return IsLeadByte(Byte(s, index0), codePage) ? ByteKind::Lead : ByteKind::Single;
}

size_t AnsiPos(std::string_view sub, std::string_view s, size_t from1, unsigned codePage) {
    if (sub.empty() || from1 == 0) return 0;
    // The byte search finds the candidates; the character walk, which only goes forward, tells those
    // that start inside a double-byte character.
    const PairBytes& bytes = PairBytesOf(codePage);
    size_t boundary = 0;
    for (size_t at = s.find(sub, from1 - 1); at != std::string_view::npos; at = s.find(sub, at + 1)) {
        while (boundary < at) boundary += PairLength(s, boundary, bytes);
        if (boundary == at) return at + 1;
    }
    return 0;
}

std::string AnsiUpperCase(std::string_view s) {
    return FoldSingleBytes(s, UpperAscii);
}

void AnsiUpperCaseInPlace(std::string& s, unsigned codePage) {
    FoldSingleBytesInPlace(s, UpperAscii, codePage);
}

std::string AnsiLowerCase(std::string_view s) {
    return FoldSingleBytes(s, LowerAscii);
}

int CompareText(std::string_view a, std::string_view b) {
    return CompareFolded(a, b, AnsiCodePage());
}

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Up to the first byte of 0x80 or above, every code page reads single ASCII characters, so names
    // (the usual case) compare without asking which code page is in force.
    for (size_t i = 0; i < a.size(); ++i) {
        if ((static_cast<unsigned char>(a[i]) | static_cast<unsigned char>(b[i])) >= 0x80)
            return CompareText(a, b) == 0;
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    }
    return true;
}

bool StartsText(std::string_view prefix, std::string_view s) {
    return prefix.size() <= s.size() && SameText(prefix, s.substr(0, prefix.size()));
}

std::string Trim(std::string_view s) {
    return std::string(TrimmedView(s));
}

std::string_view TrimmedView(std::string_view s) {
    s.remove_prefix(LeadingBlanks(s));
    s.remove_suffix(TrailingBlanks(s));
    return s;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

std::string TrimLeft(std::string_view s) {
    return std::string(s.substr(LeadingBlanks(s)));
}

std::string TrimRight(std::string_view s) {
    return std::string(s.substr(0, s.size() - TrailingBlanks(s)));
}

std::string StringReplaceAll(std::string_view s, std::string_view from, std::string_view to,
                             bool ignoreCase) {
    if (from.empty()) return std::string(s);
    const unsigned codePage = AnsiCodePage();
    std::string result;
    result.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const std::string_view here = s.substr(i, from.size());
        const bool match = here.size() == from.size() &&
                           (ignoreCase ? CompareFolded(here, from, codePage) == 0 : here == from);
        if (match) {
            result += to;
            i += from.size();
        } else {
            const size_t length = CharLengthAt(s, i, codePage);
            result += s.substr(i, length);
            i += length;
        }
    }
    return result;
}

std::string Format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, fmt, measure);
    va_end(measure);
    std::string result(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(result.data(), result.size() + 1, fmt, args);
    va_end(args);
    return result;
}

}  // namespace platform
