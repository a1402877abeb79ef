#include "platform/core/CodePage.h"

#include "platform/core/DoubleByteTable.h"
#include "platform/core/IconvConverter.h"
#include "platform/core/UserDefinedArea.h"
#include "platform/core/UserDefinedCharacters.h"
#include "platform/core/WrittenInPlace.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace platform {
namespace {

constexpr unsigned kDefaultAnsiCodePage = kCodePageGb;
// Single-byte and defined for all 256 bytes, so any ANSI text survives it.
constexpr unsigned kFallbackCodePage = kCodePageOem;

bool IsDoubleByteCodePage(unsigned codePage) {
    return codePage == kCodePageGb || codePage == kCodePageBig5;
}

// A lead byte starts a pair only when a trail byte follows; otherwise it stands alone. iconv cuts the
// text the same way, so runs split at these boundaries convert as the whole text would.
size_t CharacterLength(std::string_view rest, unsigned codePage) {
    const bool pair = rest.size() >= 2 && IsLeadByte(static_cast<unsigned char>(rest[0]), codePage) &&
                      IsTrailByte(static_cast<unsigned char>(rest[1]), codePage);
    return pair ? 2 : 1;
}

std::atomic<const CodePageExtension*> g_extension{nullptr};

const CodePageExtension* ExtensionOf(unsigned codePage) {
    const CodePageExtension* extension = g_extension.load(std::memory_order_acquire);
    return extension && extension->codePage == codePage ? extension : nullptr;
}

// What iconv refuses: a pair of the user-defined area becomes its private-use value, anything else '?'.
std::string ToWideBytes(IconvConverter& converter, std::string_view text, unsigned codePage) {
    std::string bytes;
    bytes.reserve(2 * text.size());
    converter.Append(bytes, text, [codePage](std::string_view rest, std::string& output) {
        const size_t length = CharacterLength(rest, codePage);
        const char16_t userDefined =
            length == 2 ? UserDefinedPairToWide(codePage, static_cast<unsigned char>(rest[0]),
                                                static_cast<unsigned char>(rest[1]))
                        : 0;
        output += WideBytes(userDefined ? std::u16string_view(&userDefined, 1) : u"?");
        return length;
    });
    return bytes;
}

// The code pages this system speaks keep ASCII as it is, so plain ASCII text needs no converter
// (exported and printed cells are mostly codes and numbers).
bool KeepsAscii(unsigned codePage) {
    return codePage == kCodePageGb || codePage == kCodePageBig5 || codePage == kCodePageOem ||
           codePage == kCodePageUtf8;
}

// UTF-16 units per piece handed to iconv as UCS-4: small enough to stay in the cache.
constexpr size_t kWidePiece = 4096;

// What iconv refuses: a private-use value of the user-defined area becomes its pair, anything else (a
// character the code page lacks, an unpaired surrogate) '?'.
void AppendFromWide(std::string& bytes, IconvConverter& converter, std::u16string_view text,
                    unsigned codePage) {
    // A character found lacking goes to iconv as the '?' it becomes, so a text repeating it converts
    // in one run. What a code page lacks is the C library's table, which cannot change while the
    // process runs. Only code pages that write '?' as ASCII does take this shortcut.
    IconvConverter::CharacterSet* lacking = KeepsAscii(codePage) ? &converter.Refused() : nullptr;
    const auto substitute = [codePage, lacking](std::string_view rest, std::string& output) {
        char32_t character = 0;
        std::memcpy(&character, rest.data(), std::min(rest.size(), sizeof character));
        const uint16_t pair =
            character <= 0xFFFF ? WideToUserDefinedPair(codePage, static_cast<char16_t>(character)) : 0;
        if (pair != 0) {
            output += static_cast<char>(pair >> 8);
            output += static_cast<char>(pair & 0xFF);
        } else {
            output += '?';
            if (lacking && character < lacking->size()) lacking->set(character);
        }
        return sizeof character;
    };
    for (size_t at = 0; at < text.size();) {
        size_t end = std::min(text.size(), at + kWidePiece);
        const bool highSurrogate = text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF;
        if (highSurrogate && end < text.size()) ++end;  // a surrogate pair stays whole
        std::u32string characters = CharactersOf(text.substr(at, end - at));
        if (lacking)
            for (char32_t& character : characters)
                if (character < lacking->size() && lacking->test(character)) character = U'?';
        converter.Append(
            bytes, {reinterpret_cast<const char*>(characters.data()), characters.size() * sizeof(char32_t)},
            substitute);
        at = end;
    }
}

std::string FromWide(IconvConverter& converter, std::u16string_view text, unsigned codePage) {
    std::string bytes;
    bytes.reserve(2 * text.size());
    AppendFromWide(bytes, converter, text, codePage);
    return bytes;
}

// The extension's pairs become its wide values; the runs between them go to iconv whole.
std::string ExtendedToWideBytes(IconvConverter& converter, const CodePageExtension& extension,
                                std::string_view text, unsigned codePage) {
    std::string bytes;
    size_t runStart = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t length = CharacterLength(text.substr(at), codePage);
        const char16_t wide = length == 2 ? extension.pairToWide(static_cast<unsigned char>(text[at]),
                                                                 static_cast<unsigned char>(text[at + 1]))
                                          : 0;
        if (wide != 0) {
            bytes += ToWideBytes(converter, text.substr(runStart, at - runStart), codePage);
            bytes += WideBytes(std::u16string_view(&wide, 1));
            runStart = at + length;
        }
        at += length;
    }
    return bytes + ToWideBytes(converter, text.substr(runStart), codePage);
}

bool IsSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

std::string ExtendedFromWide(IconvConverter& converter, const CodePageExtension& extension,
                             std::u16string_view text, unsigned codePage) {
    std::string bytes;
    bytes.reserve(2 * text.size());
    size_t runStart = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        const uint16_t pair = IsSurrogate(text[at]) ? 0 : extension.wideToPair(text[at]);
        if (pair == 0) continue;
        AppendFromWide(bytes, converter, text.substr(runStart, at - runStart), codePage);
        bytes += static_cast<char>(pair >> 8);
        bytes += static_cast<char>(pair & 0xFF);
        runStart = at + 1;
    }
    AppendFromWide(bytes, converter, text.substr(runStart), codePage);
    return bytes;
}

template <class Char>
bool IsAscii(std::basic_string_view<Char> text) {
    return std::all_of(text.begin(), text.end(), [](Char c) { return static_cast<uint32_t>(c) < 0x80; });
}

// The length of the well-formed UTF-8 sequence at the start of `rest` and its code point; 0 for a
// malformed one (overlong, a surrogate, past U+10FFFF, cut short), which iconv refuses too.
size_t Utf8Sequence(std::string_view rest, uint32_t& code) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(rest[i]); };
    const auto continues = [&](size_t i, unsigned low = 0x80, unsigned high = 0xBF) {
        return i < rest.size() && byte(i) >= low && byte(i) <= high;
    };
    const unsigned first = byte(0);
    if (first < 0x80) {
        code = first;
        return 1;
    }
    if (first >= 0xC2 && first <= 0xDF && continues(1)) {
        code = ((first & 0x1F) << 6) | (byte(1) & 0x3F);
        return 2;
    }
    if (first >= 0xE0 && first <= 0xEF) {
        const unsigned low = first == 0xE0 ? 0xA0 : 0x80;
        const unsigned high = first == 0xED ? 0x9F : 0xBF;
        if (!continues(1, low, high) || !continues(2)) return 0;
        code = ((first & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
        return 3;
    }
    if (first >= 0xF0 && first <= 0xF4) {
        const unsigned low = first == 0xF0 ? 0x90 : 0x80;
        const unsigned high = first == 0xF4 ? 0x8F : 0xBF;
        if (!continues(1, low, high) || !continues(2) || !continues(3)) return 0;
        code = ((first & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
        return 4;
    }
    return 0;
}

// UTF-8 to UTF-16 needs no table either (every text the storage hands out goes this way); a
// malformed byte becomes '?', as iconv's refusals do for every code page.
std::u16string DecodeUtf8(std::string_view text) {
    // Never more units than bytes.
    return WrittenInPlace<char16_t>(text.size(), [text](char16_t* out) {
        for (size_t at = 0; at < text.size();) {
            const auto first = static_cast<unsigned char>(text[at]);
            if (first < 0x80) {
                *out++ = first;
                ++at;
                continue;
            }
            uint32_t code = 0;
            const size_t length = Utf8Sequence(text.substr(at), code);
            if (length == 0) {
                *out++ = u'?';
                ++at;
            } else if (code < 0x10000) {
                *out++ = static_cast<char16_t>(code);
                at += length;
            } else {
                *out++ = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
                *out++ = static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
                at += length;
            }
        }
        return out;
    });
}

// The table of a double-byte code page, made from what iconv makes of each of its characters the first
// time one is asked for; nullptr when iconv does not know the code page.
const DoubleByteTable* TableOf(unsigned codePage) {
    const auto make = [](unsigned codePage) -> std::unique_ptr<DoubleByteTable> {
        IconvConverter* converter = IconvConverter::ToWide(codePage);
        if (!converter) return nullptr;
        return DoubleByteTable::Make(codePage, [converter, codePage](std::string_view text) {
            return WideFromBytes(ToWideBytes(*converter, text, codePage));
        });
    };
    if (codePage == kCodePageGb) {
        static const std::unique_ptr<DoubleByteTable> gb = make(kCodePageGb);
        return gb.get();
    }
    if (codePage == kCodePageBig5) {
        static const std::unique_ptr<DoubleByteTable> big5 = make(kCodePageBig5);
        return big5.get();
    }
    return nullptr;
}

std::optional<std::u16string> ConvertToWide(unsigned codePage, std::string_view text,
                                            const CodePageExtension* extension) {
    if (KeepsAscii(codePage) && IsAscii(text)) return std::u16string(text.begin(), text.end());
    if (codePage == kCodePageUtf8) return DecodeUtf8(text);
    if (const DoubleByteTable* table = TableOf(codePage)) return table->ToWide(text, extension);
    IconvConverter* converter = IconvConverter::ToWide(codePage);
    if (!converter) return std::nullopt;
    return WideFromBytes(extension ? ExtendedToWideBytes(*converter, *extension, text, codePage)
                                   : ToWideBytes(*converter, text, codePage));
}

// UTF-16 to UTF-8 needs no table: an unpaired surrogate becomes '?', as for every code page.
std::string EncodeUtf8(std::u16string_view text) {
    // Never more than three bytes a unit (a surrogate pair's four bytes stand for two units).
    return WrittenInPlace<char>(text.size() * 3, [text](char* out) {
        const auto put = [&out](uint32_t byte) { *out++ = static_cast<char>(byte); };
        for (size_t i = 0; i < text.size(); ++i) {
            uint32_t c = text[i];
            if (c >= 0xD800 && c <= 0xDFFF) {
                const bool paired =
                    c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
                if (!paired) {
                    put('?');
                    continue;
                }
                c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
            }
            if (c < 0x80) {
                put(c);
            } else if (c < 0x800) {
                put(0xC0 | (c >> 6));
                put(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                put(0xE0 | (c >> 12));
                put(0x80 | ((c >> 6) & 0x3F));
                put(0x80 | (c & 0x3F));
            } else {
                put(0xF0 | (c >> 18));
                put(0x80 | ((c >> 12) & 0x3F));
                put(0x80 | ((c >> 6) & 0x3F));
                put(0x80 | (c & 0x3F));
            }
        }
        return out;
    });
}

std::optional<std::string> ConvertFromWide(unsigned codePage, std::u16string_view text,
                                           const CodePageExtension* extension) {
    if (KeepsAscii(codePage) && IsAscii(text)) return std::string(text.begin(), text.end());
    if (codePage == kCodePageUtf8) return EncodeUtf8(text);
    IconvConverter* converter = IconvConverter::FromWide(codePage);
    if (!converter) return std::nullopt;
    return extension ? ExtendedFromWide(*converter, *extension, text, codePage)
                     : FromWide(*converter, text, codePage);
}

template <class T>
T Available(std::optional<T> converted, unsigned codePage) {
    if (!converted) throw std::runtime_error("code page " + std::to_string(codePage) + " is not installed");
    return *std::move(converted);
}

}  // namespace

unsigned AnsiCodePage() {
    const char* text = std::getenv("QVR_ACP");
    if (!text) return kDefaultAnsiCodePage;
    const std::string_view view(text);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (error != std::errc() || end != view.data() + view.size() || value == 0) return kDefaultAnsiCodePage;
    return value;
}

bool IsLeadByte(unsigned char c, unsigned codePage) {
    return IsDoubleByteCodePage(codePage) && c >= 0x81 && c <= 0xFE;
}

bool IsTrailByte(unsigned char c, unsigned codePage) {
    return IsDoubleByteCodePage(codePage) && c >= 0x40 && c <= 0xFE && c != 0x7F;
}

std::optional<std::u16string> MultiByteToWide(unsigned codePage, std::string_view text) {
    return ConvertToWide(codePage, text, ExtensionOf(codePage));
}

std::optional<std::string> WideToMultiByte(unsigned codePage, std::u16string_view text) {
    return ConvertFromWide(codePage, text, ExtensionOf(codePage));
}

std::optional<std::u16string> PlainMultiByteToWide(unsigned codePage, std::string_view text) {
    return ConvertToWide(codePage, text, nullptr);
}

std::optional<std::string> PlainWideToMultiByte(unsigned codePage, std::u16string_view text) {
    return ConvertFromWide(codePage, text, nullptr);
}

void SetCodePageExtension(const CodePageExtension* extension) {
    g_extension.store(extension, std::memory_order_release);
}

std::u16string AnsiToWide(std::string_view ansi) {
    if (auto wide = MultiByteToWide(AnsiCodePage(), ansi)) return *std::move(wide);
    return Available(MultiByteToWide(kFallbackCodePage, ansi), kFallbackCodePage);
}

std::string WideToAnsi(std::u16string_view wide) {
    if (auto ansi = WideToMultiByte(AnsiCodePage(), wide)) return *std::move(ansi);
    return Available(WideToMultiByte(kFallbackCodePage, wide), kFallbackCodePage);
}

std::string AnsiToUtf8(std::string_view ansi) {
    return WideToUtf8(AnsiToWide(ansi));
}

std::string Utf8ToAnsi(std::string_view utf8) {
    return WideToAnsi(Utf8ToWide(utf8));
}

std::optional<size_t> FirstInvalidUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        uint32_t code = 0;
        const size_t length =
            static_cast<unsigned char>(text[at]) < 0x80 ? 1 : Utf8Sequence(text.substr(at), code);
        if (length == 0) return at;
        at += length;
    }
    return std::nullopt;
}

std::string WideToUtf8(std::u16string_view wide) {
    // What WideToMultiByte does for UTF-8, which no extension changes, without its detours.
    return EncodeUtf8(wide);
}

std::u16string Utf8ToWide(std::string_view utf8) {
    return DecodeUtf8(utf8);
}

}  // namespace platform
