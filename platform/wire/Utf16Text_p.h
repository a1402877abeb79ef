#pragma once
// Exact UTF-16 <-> UTF-8 for the wire. Unlike the code-page layer it never substitutes: a text that
// is no valid UTF-16 (a lone surrogate) gives nullopt, and invalid UTF-8 raises EWireError.

#include <optional>
#include <string>
#include <string_view>

namespace platform::wire {

std::optional<std::string> Utf16ToUtf8(std::u16string_view wide);
std::u16string Utf8ToUtf16(std::string_view utf8);

}  // namespace platform::wire
