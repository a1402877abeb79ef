#pragma once
// Variants in msgpack, the form they cross the network in. Every kind keeps its type exactly: the
// common ones use msgpack's own types (nil is Empty, integers of 32 bits, doubles, UTF-8 text for
// wide strings, arrays for 0-based one-dimensional variant arrays, bin for byte arrays) and the rest
// an extension type each (Null, other integer kinds, currency, dates, ANSI text, arrays with other
// bounds or element types). Automation objects never cross: they live in the process that made them.
//
// The decoder reads data from the network: it checks every length against the bytes that are there
// before it allocates anything, limits nesting, and raises EWireError for anything malformed. A
// receiver that must not be made to build more than it can hold gives limits: the decoder counts
// the values and estimates the memory they take as it goes, and refuses the message before it
// allocates past either (an empty array is one byte on the wire and a few hundred in memory).

#include "platform/core/Exceptions.h"
#include "platform/core/Variant.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::wire {

/// Malformed or oversized data on the wire, or a value that cannot cross it.
using EWireError = NamedException<"EWireError">;

/// Arrays nested deeper than this are refused in both directions.
inline constexpr int kMaxNesting = 32;

/// What one message may decode into; the defaults leave it to the length checks.
struct DecodeLimits {
    /// Values, counting each array and each of its elements.
    size_t maxValues = SIZE_MAX;
    /// Bytes the decoded variants are estimated to take: each variant, an array's storage and
    /// bookkeeping, the characters of texts and bytes of binaries.
    size_t maxBytes = SIZE_MAX;
};

/// Appends the msgpack form of `value` to `out`; EWireError for an automation object.
void EncodeVariant(const Variant& value, std::string& out);
std::string EncodeVariant(const Variant& value);

/// The one value `bytes` holds, every byte of it; EWireError when it is anything else or when it
/// would exceed the limits.
Variant DecodeVariant(std::string_view bytes, const DecodeLimits& limits = {});

}  // namespace platform::wire
