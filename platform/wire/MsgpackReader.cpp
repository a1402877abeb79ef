/*
 * Decodes msgpack one token at a time. MsgpackReader::Next reads a tag byte and, by the tag's
 * range, either builds a scalar token or reads a length field and takes that many payload bytes as
 * a view into the input. The only state is ByteReader's read position, and every read goes through
 * Take, so input that ends early raises EWireError instead of being read past. Maps, 0xc1 and
 * every other tag not handled fall to the default case and raise EWireError.
 */
#include "platform/wire/MsgpackReader_p.h"

#include <bit>

namespace platform::wire {

// Reads `width` bytes as a big-endian number, most significant byte first: bytes 01 02 give
// 0x0102, that is 258. Widths up to 8 fit, and width 0 gives 0.
uint64_t ByteReader::Unsigned(int width) {
    const std::string_view field = Take(static_cast<size_t>(width));
    uint64_t value = 0;
    for (char byte : field) value = value << 8 | static_cast<uint8_t>(byte);
    return value;
}

// The length check comes before the substring and the position move, so position_ never passes the
// end and a failed Take leaves the position unchanged.
std::string_view ByteReader::Take(size_t count) {
    if (count > Remaining()) throw EWireError("the data ends inside a value");
    const std::string_view field = bytes_.substr(position_, count);
    position_ += count;
    return field;
}

void ByteReader::ExpectEnd() const {
    if (!AtEnd()) throw EWireError("a value longer than its type");
}

uint8_t ByteReader::Peek() const {
    if (AtEnd()) throw EWireError("the data ends before a value");
    return static_cast<uint8_t>(bytes_[position_]);
}

MsgpackToken MsgpackReader::Payload(MsgpackKind kind, size_t size) {
    MsgpackToken token;
    token.kind = kind;
    token.bytes = bytes_.Take(size);
    return token;
}

MsgpackToken MsgpackReader::ExtensionOf(size_t size) {
    MsgpackToken token;
    token.kind = MsgpackKind::Extension;
    token.extension = static_cast<int8_t>(bytes_.Unsigned(1));
    token.bytes = bytes_.Take(size);
    return token;
}

bool MsgpackReader::PeekIsExtension(int8_t type) const {
    // Reads from a copy, so the real position stays put. The copy still raises EWireError when the
    // bytes end inside the tag, length or type.
    ByteReader ahead = bytes_;
    const uint8_t tag = static_cast<uint8_t>(ahead.Unsigned(1));
    if (tag >= 0xd4 && tag <= 0xd8) return static_cast<int8_t>(ahead.Unsigned(1)) == type;
    if (tag >= 0xc7 && tag <= 0xc9) {
        // ext 8/16/32 put a 1, 2 or 4 byte length before the type byte, so it is skipped here. The
        // fixext tags above have the type right after the tag.
        ahead.Unsigned(1 << (tag - 0xc7));
        return static_cast<int8_t>(ahead.Unsigned(1)) == type;
    }
    return false;
}

MsgpackToken MsgpackReader::Next() {
    const uint8_t tag = static_cast<uint8_t>(bytes_.Unsigned(1));
    MsgpackToken token;
    // Tags 0x00..0x7f are the value itself. Tags 0xe0..0xff are read as int8_t, so 0xe0 gives -32
    // and 0xff gives -1. For the positive range the next line overwrites the cast.
    if (tag <= 0x7f || tag >= 0xe0) {
        token.kind = MsgpackKind::Signed;
        token.integer = static_cast<int8_t>(tag);
        if (tag <= 0x7f) token.integer = tag;
        return token;
    }
    // fixarray: the low four bits are the element count, and later calls to Next read the
    // elements.
    if (tag >= 0x90 && tag <= 0x9f) {
        token.kind = MsgpackKind::Array;
        token.count = tag & 0x0f;
        return token;
    }
    if (tag >= 0xa0 && tag <= 0xbf) return Payload(MsgpackKind::Text, tag & 0x1f);
    switch (tag) {
        case 0xc0:
            return token;
        case 0xc2:
        case 0xc3:
            token.kind = MsgpackKind::Boolean;
            token.boolean = tag == 0xc3;
            return token;
        case 0xc4:
        case 0xc5:
        case 0xc6:
            // The length field is 1 << (tag - 0xc4) bytes wide, so 0xc4 has 1 byte, 0xc5 has 2 and
            // 0xc6 has 4. The payload follows it.
            return Payload(MsgpackKind::Binary, bytes_.Unsigned(1 << (tag - 0xc4)));
        case 0xc7:
        case 0xc8:
        case 0xc9:
            return ExtensionOf(bytes_.Unsigned(1 << (tag - 0xc7)));
        case 0xca:
            token.kind = MsgpackKind::Float32;
            token.real = std::bit_cast<float>(static_cast<uint32_t>(bytes_.Unsigned(4)));
            return token;
        case 0xcb:
            token.kind = MsgpackKind::Float64;
            token.real = std::bit_cast<double>(bytes_.Unsigned(8));
            return token;
        case 0xcc:
        case 0xcd:
        case 0xce:
        case 0xcf: {
            // Only a uint64 can exceed INT64_MAX. Such a value is refused rather than wrapped to a
            // negative integer.
            const uint64_t value = bytes_.Unsigned(1 << (tag - 0xcc));
            if (value > static_cast<uint64_t>(INT64_MAX)) throw EWireError("an integer beyond 64 bits");
            token.kind = MsgpackKind::Signed;
            token.integer = static_cast<int64_t>(value);
            return token;
        }
        case 0xd0:
        case 0xd1:
        case 0xd2:
        case 0xd3: {
            const int width = 1 << (tag - 0xd0);
            const uint64_t raw = bytes_.Unsigned(width);
            // Sign-extend from the field's width.
            const int unused = 64 - width * 8;
            token.kind = MsgpackKind::Signed;
            token.integer =
                unused == 0 ? static_cast<int64_t>(raw) : static_cast<int64_t>(raw << unused) >> unused;
            return token;
        }
        case 0xd4:
        case 0xd5:
        case 0xd6:
        case 0xd7:
        case 0xd8:
            return ExtensionOf(size_t{1} << (tag - 0xd4));
        case 0xd9:
        case 0xda:
        case 0xdb:
            return Payload(MsgpackKind::Text, bytes_.Unsigned(1 << (tag - 0xd9)));
        case 0xdc:
        case 0xdd:
            token.kind = MsgpackKind::Array;
            token.count = static_cast<uint32_t>(bytes_.Unsigned(tag == 0xdc ? 2 : 4));
            return token;
        default:
            throw EWireError("unexpected msgpack tag " + std::to_string(tag));
    }
}

}  // namespace platform::wire
