#pragma once
// Variants in msgpack, the form they cross the network in. Every kind keeps its type exactly: the
// common ones use msgpack's own types (nil is Empty, integers of 32 bits, doubles, UTF-8 text for
// wide strings, arrays for 0-based one-dimensional variant arrays, bin for byte arrays) and the rest
// an extension type each (Null, other integer kinds, currency, dates, ANSI text, arrays with other
// bounds or element types). Automation objects never cross: they live in the process that made them.
//
// The decoder reads data from the network: it checks every length against the bytes that are there
// before it allocates anything, limits nesting, and raises EWireError for anything malformed.

#include "platform/core/Exceptions.h"
#include "platform/core/Variant.h"

#include <string>
#include <string_view>

namespace platform::wire {

/// Malformed or oversized data on the wire, or a value that cannot cross it.
using EWireError = NamedException<"EWireError">;

/// Arrays nested deeper than this are refused in both directions.
inline constexpr int kMaxNesting = 32;

/// Appends the msgpack form of `value` to `out`; EWireError for an automation object.
void EncodeVariant(const Variant& value, std::string& out);
std::string EncodeVariant(const Variant& value);

/// The one value `bytes` holds, every byte of it; EWireError when it is anything else.
Variant DecodeVariant(std::string_view bytes);

}  // namespace platform::wire
