/*
 * Links characters a code page lacks to private-use values in its user-defined area, and applies
 * those links whenever text passes between ANSI and wide form. One process-wide Links table,
 * guarded by a mutex, holds the links in both directions. TypeCharacter creates links, and
 * LinkedCharacter and ResolvedCopy read them back. The screen pair (ShownText, TypedText) uses the
 * plain conversions and the carried pair (CarriedToWide, WideToCarried) uses the program's own.
 * Both pairs fall back to the process code page when the code page's conversion gives nothing.
 */
#include "platform/core/UserDefinedCharacters.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/core/AnsiString.h"
#include "platform/core/CodePage.h"
#include "platform/core/UserDefinedArea.h"

namespace platform {
namespace {

// The whole private use area of the basic plane, 6400 values, all of which FreeValue may scan.
constexpr char16_t kFirstPrivateUse = 0xE000;
constexpr char16_t kLastPrivateUse = 0xF8FF;

// A value links to one character, but a character can hold several values, since an existing value
// is reused only when it lies in the asking code page's area.
class Links {
  public:
    std::optional<char16_t> Link(unsigned codePage, char32_t character) {
        const std::lock_guard lock(mutex_);
        const auto [first, last] = valuesOf_.equal_range(character);
        // Reusing any value within this code page's area gives the same pair each time a character
        // is typed.
        for (auto it = first; it != last; ++it)
            if (WideToUserDefinedPair(codePage, it->second) != 0) return it->second;
        const std::optional<char16_t> free = FreeValue(codePage);
        if (!free) return std::nullopt;
        characterOf_.emplace(*free, character);
        valuesOf_.emplace(character, *free);
        return free;
    }

    std::optional<char32_t> CharacterOf(char16_t value) const {
        const std::lock_guard lock(mutex_);
        const auto found = characterOf_.find(value);
        if (found == characterOf_.end()) return std::nullopt;
        return found->second;
    }

  private:
    // BIG5's area is the larger one: it links from its top, which GB's area does not reach, so GB's
    // values stay free for the characters GB lacks.
    std::optional<char16_t> FreeValue(unsigned codePage) const {
        const bool fromTop = codePage == kCodePageBig5;
        // This is a linear scan of up to 6400 values for each new link, and the first value in the
        // area that is not yet linked is taken.
        for (unsigned i = 0; i <= kLastPrivateUse - kFirstPrivateUse; ++i) {
            const auto value = static_cast<char16_t>(fromTop ? kLastPrivateUse - i : kFirstPrivateUse + i);
            if (WideToUserDefinedPair(codePage, value) != 0 && !characterOf_.contains(value)) return value;
        }
        return std::nullopt;
    }

    mutable std::mutex mutex_;
    std::unordered_map<char16_t, char32_t> characterOf_;
    std::multimap<char32_t, char16_t> valuesOf_;
};

Links& TheLinks() {
    static Links links;
    return links;
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

bool IsPrivateUse(char16_t c) {
    return c >= kFirstPrivateUse && c <= kLastPrivateUse;
}

// `wide` with every linked private-use value as its character; most texts hold none and are kept.
std::u16string ResolvedCopy(std::u16string wide) {
    // A text without private-use values comes back unchanged, and no new string is built.
    if (std::none_of(wide.begin(), wide.end(), IsPrivateUse)) return wide;
    std::u16string resolved;
    resolved.reserve(wide.size());
    for (char16_t unit : wide) {
        const std::optional<char32_t> linked = IsPrivateUse(unit) ? LinkedCharacter(unit) : std::nullopt;
        if (linked)
            resolved += WideOf(*linked);
        else
            resolved += unit;
    }
    return resolved;
}

// `converted` (the conversion of `text`) unless it lost characters to '?': then `text` character by
// character through `one`.
template <class One>
std::string Carried(std::u16string_view text, const std::string& converted, One one) {
    const auto marks = std::count(converted.begin(), converted.end(), '?');
    // If the text already held as many '?' as the result, none were lost and the whole conversion
    // stands.
    if (marks == 0 || marks == std::count(text.begin(), text.end(), u'?')) return converted;
    std::string carried;
    carried.reserve(converted.size());
    for (char32_t character : CharactersOf(text)) carried += one(character);
    return carried;
}

}  // namespace

std::optional<char16_t> LinkUserDefinedCharacter(unsigned codePage, char32_t character) {
    return TheLinks().Link(codePage, character);
}

std::optional<char32_t> LinkedCharacter(char16_t privateUse) {
    return TheLinks().CharacterOf(privateUse);
}

std::u16string ResolveLinkedCharacters(std::u16string_view wide) {
    return ResolvedCopy(std::u16string(wide));
}

std::u16string ShownText(unsigned codePage, std::string_view text) {
    std::optional<std::u16string> wide = PlainMultiByteToWide(codePage, text);
    // When the code page's conversion gives nothing, the process code page reads the text.
    return ResolvedCopy(wide ? *std::move(wide) : AnsiToWide(text));
}

std::string TypedText(unsigned codePage, std::u16string_view text) {
    const std::optional<std::string> whole = PlainWideToMultiByte(codePage, text);
    // Without a conversion for the code page, the text goes out through the process code page and
    // no links are made.
    if (!whole) return WideToAnsi(text);
    return Carried(text, *whole, [codePage](char32_t c) { return TypeCharacter(codePage, c).bytes; });
}

std::u16string CarriedToWide(unsigned codePage, std::string_view text) {
    std::optional<std::u16string> wide = MultiByteToWide(codePage, text);
    return ResolvedCopy(wide ? *std::move(wide) : AnsiToWide(text));
}

std::string WideToCarried(unsigned codePage, std::u16string_view text) {
    const std::optional<std::string> whole = WideToMultiByte(codePage, text);
    if (!whole) return WideToAnsi(text);
    return Carried(text, *whole, [codePage](char32_t c) {
        // What the extension in force knows comes first; only what nothing holds is linked.
        const std::string converted = WideToMultiByte(codePage, WideOf(c)).value_or("?");
        return converted != "?" || c == U'?' ? converted : TypeCharacter(codePage, c).bytes;
    });
}

std::string GbTextForFile(std::string_view gb) {
    std::string file;
    // `copied` marks the first byte of `gb` not yet appended to `file`.
    size_t copied = 0;
    for (size_t at = 0; at < gb.size();) {
        const size_t length = CharLengthAt(gb, at, kCodePageGb);
        const char16_t value = length == 2
                                   ? UserDefinedPairToWide(kCodePageGb, static_cast<unsigned char>(gb[at]),
                                                           static_cast<unsigned char>(gb[at + 1]))
                                   : 0;
        const std::optional<char32_t> linked = value != 0 ? LinkedCharacter(value) : std::nullopt;
        if (linked) {
            // A pair is rewritten only when GB18030 has a real code for its character; otherwise
            // its bytes stay as they are.
            if (const auto code = WideToMultiByte(kCodePageGb18030, WideOf(*linked)); code && *code != "?") {
                file.append(gb.substr(copied, at - copied));
                file += *code;
                copied = at + length;
            }
        }
        at += length;
    }
    // No pair was rewritten, so the text is returned as given.
    if (copied == 0) return std::string(gb);
    file.append(gb.substr(copied));
    return file;
}

TypedCharacter TypeCharacter(unsigned codePage, char32_t character) {
    const std::string converted = PlainWideToMultiByte(codePage, WideOf(character)).value_or("?");
    // An unpaired surrogate is no character: it stays '?'.
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    // A character the code page holds, a '?' or a surrogate keeps its plain conversion and is not
    // lacking.
    if (converted != "?" || character == U'?' || surrogate) return {converted, false};
    const std::optional<char16_t> linked = LinkUserDefinedCharacter(codePage, character);
    // The character still counts as lacking when the area is full, and its bytes are then '?'.
    return {linked ? PlainWideToMultiByte(codePage, std::u16string(1, *linked)).value_or("?") : "?", true};
}

std::u32string CharactersOf(std::u16string_view wide) {
    // Written in place: the code pages decode every wide text they convert with it.
    std::u32string characters(wide.size(), U'\0');
    size_t count = 0;
    for (size_t at = 0; at < wide.size(); ++at) {
        if (IsHighSurrogate(wide[at]) && at + 1 < wide.size() && IsLowSurrogate(wide[at + 1])) {
            characters[count++] =
                static_cast<char32_t>(0x10000 + ((wide[at] - 0xD800) << 10) + (wide[at + 1] - 0xDC00));
            ++at;
        } else {
            // A surrogate without its partner passes through as its own value.
            characters[count++] = wide[at];
        }
    }
    characters.resize(count);
    return characters;
}

std::u16string WideOf(char32_t character) {
    if (character < 0x10000) return std::u16string(1, static_cast<char16_t>(character));
    const char32_t offset = character - 0x10000;
    // 0x1F600 has offset 0xF600, which gives 0xD800 + 0x3D = D83D and 0xDC00 + 0x200 = DE00.
    return {static_cast<char16_t>(0xD800 + (offset >> 10)), static_cast<char16_t>(0xDC00 + (offset & 0x3FF))};
}

}  // namespace platform
