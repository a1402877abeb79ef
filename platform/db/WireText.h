#pragma once
// Texts at the wire boundary: the client keeps data texts as ANSI bytes of the data code page
// (GB), the wire carries UTF-16. A character GB lacks (한, ß, 😀 in rows other programs wrote) is
// carried by the pair linked to it and goes back to the wire as itself.

#include "platform/core/Variant.h"

#include <string>
#include <string_view>

namespace platform {

std::u16string AnsiToWire(std::string_view ansi);
std::string WireToAnsi(std::u16string_view wide);
/// A copy of `value` with every ANSI text (in arrays too) turned into wide text.
Variant TextsToWire(const Variant& value);

}  // namespace platform
