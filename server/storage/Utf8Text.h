#pragma once
// Text at the storage boundary: the engines keep UTF-8, clients hand over ANSI or wide text inside
// variants and read wide text back (the wire carries UTF-16).

#include "platform/core/Variant.h"

#include <string>
#include <string_view>

namespace server {

/// A variant's text as UTF-8: wide text converted, ANSI text read in the process code page, other
/// scalars in their text form, Empty and Null as "".
std::string Utf8Of(const platform::Variant& value);

/// UTF-8 text as the wide-text variant rows carry.
platform::Variant WideTextOf(std::string_view utf8);

}  // namespace server
