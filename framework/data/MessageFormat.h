#pragma once
// The formatting of message texts: the directives of the shell's message catalogue, filled from
// variants.

#include "platform/core/Variant.h"

#include <string>
#include <string_view>
#include <vector>

namespace framework {

/// The text with its %s and %d directives (with optional "-", width and precision) filled from
/// `args` in order and "%%" as "%". A directive without an argument gets an unassigned value ("" or
/// "0"); a %d argument that is no number shows as text; other directives stay as written. A %s cut by
/// its precision never splits a double-byte character.
std::string FormatMessage(std::string_view format, const std::vector<platform::Variant>& args);

}  // namespace framework
