#pragma once
// A reader of msgpack tokens over bytes from the network: each token's length is checked against the
// bytes that remain before anything is read. Maps and the unused tag 0xc1 are refused (nothing in
// this system sends maps).

#include "platform/wire/VariantCodec.h"

#include <cstdint>
#include <string_view>

namespace platform::wire {

/// Big-endian fixed-size fields of a byte range.
class ByteReader {
  public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    uint64_t Unsigned(int width);
    std::string_view Take(size_t count);
    bool AtEnd() const { return position_ == bytes_.size(); }
    size_t Remaining() const { return bytes_.size() - position_; }
    /// EWireError unless every byte was read.
    void ExpectEnd() const;
    uint8_t Peek() const;

  private:
    std::string_view bytes_;
    size_t position_ = 0;
};

enum class MsgpackKind { Nil, Boolean, Signed, Float32, Float64, Text, Binary, Extension, Array };

struct MsgpackToken {
    MsgpackKind kind = MsgpackKind::Nil;
    bool boolean = false;
    int64_t integer = 0;
    double real = 0;
    /// Text, binary and extension payloads, pointing into the reader's bytes.
    std::string_view bytes;
    int8_t extension = 0;
    /// Arrays: the number of elements that follow.
    uint32_t count = 0;
};

class MsgpackReader {
  public:
    explicit MsgpackReader(std::string_view bytes) : bytes_(bytes) {}

    /// The next token; EWireError when the bytes end inside it or hold no valid token.
    MsgpackToken Next();
    bool AtEnd() const { return bytes_.AtEnd(); }
    size_t Remaining() const { return bytes_.Remaining(); }
    /// Whether the next token is an extension of that type (without reading it).
    bool PeekIsExtension(int8_t type) const;

  private:
    MsgpackToken Payload(MsgpackKind kind, size_t size);
    MsgpackToken ExtensionOf(size_t size);

    ByteReader bytes_;
};

}  // namespace platform::wire
