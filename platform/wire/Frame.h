#pragma once
// Frames: every message on a connection is a 4-byte big-endian length followed by that many bytes.
// A receiver knows the largest frame it accepts and refuses a longer one before reading it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::wire {

inline constexpr size_t kFrameHeaderBytes = 4;

/// The header of a frame of `payloadBytes`; EWireError past what four bytes can say.
std::string FrameHeader(size_t payloadBytes);

/// The payload length a header announces; EWireError when it exceeds `limit` (or when the header
/// is not four bytes).
size_t FramePayloadLength(std::string_view header, size_t limit);

/// Header and payload in one string, ready to write.
std::string Framed(std::string_view payload);

}  // namespace platform::wire
