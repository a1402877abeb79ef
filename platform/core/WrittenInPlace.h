#pragma once
// Internal to the code-page layer: converted text written unit by unit in place.

#include <cstddef>
#include <string>

namespace platform {

/// The text `write(out)` writes from `out` on (answering where it stopped) into room for at most
/// `most` units. Short texts are written on the stack, so that the result is allocated once at its
/// own length, or not at all when it fits the string's own buffer (codes, names, cells).
template <class Char, class Write>
std::basic_string<Char> WrittenInPlace(size_t most, Write write) {
    constexpr size_t kOnStack = 256;
    if (most <= kOnStack) {
        Char buffer[kOnStack];
        return std::basic_string<Char>(buffer, static_cast<size_t>(write(buffer) - buffer));
    }
    std::basic_string<Char> text(most, Char{});
    text.resize(static_cast<size_t>(write(text.data()) - text.data()));
    return text;
}

}  // namespace platform
