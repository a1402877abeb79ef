/*
 * Writes and reads the length prefix of a frame. FrameHeader puts a size into four bytes, most
 * significant first, and Framed prepends it to a payload. FramePayloadLength reads it back and
 * checks it against the receiver's limit.
 */
#include "platform/wire/Frame.h"

#include "platform/wire/VariantCodec.h"

namespace platform::wire {

std::string FrameHeader(size_t payloadBytes) {
    if (payloadBytes > UINT32_MAX) throw EWireError("a message of more than 4 GiB");
    std::string header(kFrameHeaderBytes, '\0');
    for (size_t i = 0; i < kFrameHeaderBytes; ++i)
        header[i] = static_cast<char>(payloadBytes >> (8 * (kFrameHeaderBytes - 1 - i)));
    return header;
}

size_t FramePayloadLength(std::string_view header, size_t limit) {
    if (header.size() != kFrameHeaderBytes) throw EWireError("a frame header is four bytes");
    size_t length = 0;
    for (char byte : header) length = length << 8 | static_cast<uint8_t>(byte);
    if (length > limit)
        throw EWireError("a message of " + std::to_string(length) + " bytes exceeds the limit of " +
                         std::to_string(limit));
    return length;
}

std::string Framed(std::string_view payload) {
    std::string frame = FrameHeader(payload.size());
    frame.append(payload);
    return frame;
}

}  // namespace platform::wire
