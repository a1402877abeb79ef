#pragma once
// Texts written in the source (captions, messages) are designed in GB. Source files are UTF-8, so each
// such text is turned into its code page 936 bytes once and kept.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

/// The GB (936) bytes of a UTF-8 design text. Converted on first use and cached by content; the
/// reference stays valid for the life of the process. Thread-safe.
const std::string& DesignText(std::string_view utf8);

namespace literals {

/// "新增(&A)"_gb: the design text of a UTF-8 literal.
const std::string& operator""_gb(const char* utf8, size_t length);

}  // namespace literals
}  // namespace platform
