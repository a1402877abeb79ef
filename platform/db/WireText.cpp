/*
 * Converts data texts between the client's ANSI bytes and the wire's UTF-16. Pure ASCII text is
 * widened or narrowed unit by unit. Any other text goes through the converters of
 * wire::kClientTextCodePage. TextsToWire applies the ANSI-to-wire conversion to a Variant, walking
 * one-dimensional variant arrays recursively.
 */
#include "platform/db/WireText.h"

#include "platform/core/UserDefinedCharacters.h"
#include "platform/db/ProviderProtocol.h"

#include <algorithm>

namespace platform {
namespace {

// Most data texts are codes and plain ASCII; they need no converter.
template <class Char>
bool IsAscii(std::basic_string_view<Char> text) {
    // The unsigned cast matters for char: a byte of 0x80 or above is negative as a signed char and
    // would otherwise pass the test.
    return std::all_of(text.begin(), text.end(), [](Char c) { return static_cast<uint32_t>(c) < 0x80; });
}

}  // namespace

std::u16string AnsiToWire(std::string_view ansi) {
    if (IsAscii(ansi)) return std::u16string(ansi.begin(), ansi.end());
    return CarriedToWide(wire::kClientTextCodePage, ansi);
}

std::string WireToAnsi(std::u16string_view wide) {
    if (IsAscii(wide)) {
        std::string ansi(wide.size(), '\0');
        std::transform(wide.begin(), wide.end(), ansi.begin(),
                       [](char16_t c) { return static_cast<char>(c); });
        return ansi;
    }
    return WideToCarried(wire::kClientTextCodePage, wide);
}

Variant TextsToWire(const Variant& value) {
    if (value.Type() == varString) return Variant(AnsiToWire(value.AsString()));
    // Only one-dimensional arrays of variants are walked; other arrays and non-text values come
    // back unchanged.
    if (!value.IsArray() || value.DimCount() != 1 || (value.Type() & varTypeMask) != varVariant) return value;
    Variant copy = value;
    // Elements go through TextsToWire again, so nested arrays and their texts are converted too.
    for (int i = value.LowBound(); i <= value.HighBound(); ++i) copy.ElementRef({i}) = TextsToWire(value[i]);
    return copy;
}

}  // namespace platform
