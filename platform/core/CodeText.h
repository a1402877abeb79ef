#pragma once
// Codes as they are kept: the same code typed through a Chinese input method in full-width mode, or
// with a blank before or after it, is still the same code.

#include <string>
#include <string_view>

namespace platform {

/// `text` with full-width ASCII (U+FF01 to U+FF5E) folded to the ASCII it stands for, the
/// ideographic space (U+3000) to a blank, and blanks and control characters removed from both ends.
/// Letter case is kept.
std::u16string NormalizedCode(std::u16string_view text);
/// The same for ANSI bytes of `codePage`, answered in that code page.
std::string NormalizedCode(std::string_view text, unsigned codePage);

}  // namespace platform
