/*
 * Encodes Variants as msgpack and decodes them back with their exact type, using msgpack-c's
 * packer to write and MsgpackReader to read. PackValue dispatches on the variant's type. PackArray
 * writes an array either as a bare msgpack array or with a kExtArrayHeader extension first, and
 * both directions share the extension numbers. Decoder reads one token at a time and mirrors each
 * form. Before building anything, it charges each value and an estimate of its memory against
 * DecodeLimits, so an oversized message is refused early.
 */
#include "platform/wire/VariantCodec.h"

#include "platform/wire/MsgpackReader_p.h"
#include "platform/wire/Utf16Text_p.h"

#include <msgpack.hpp>

#include <bit>
#include <span>
#include <cstring>
#include <type_traits>

namespace platform::wire {
namespace {

// Extension types of this codec. Numbers on the wire never change once released.
enum Extension : int8_t {
    kExtNull = 1,
    kExtTypedInteger = 2,  // [type code][int64]: integer kinds other than varInteger
    kExtCurrency = 3,      // int64: value x 10000
    kExtDate = 4,          // double: days since 1899-12-30
    kExtWideBytes = 5,     // UTF-16LE code units: wide text that is no valid UTF-16
    kExtAnsiText = 6,      // the bytes of ANSI text
    kExtArrayHeader = 7,   // [element type: u16][dimensions: u8][(low, high): i32 pairs], first of an array
};

// Arrays of more dimensions than this are not sent by anything in this system.
constexpr int kMaxDimensions = 8;

// Lets msgpack::packer append directly into the caller's string, which it references and does not
// own.
struct StringSink {
    std::string& out;
    void write(const char* data, size_t size) { out.append(data, size); }
};

using Packer = msgpack::packer<StringSink>;

// Writes the low `bytes` bytes of value, most significant first: 0x1234 with 2 gives 0x12 0x34.
void AppendBigEndian(std::string& out, uint64_t value, int bytes) {
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>(value >> shift));
}

// A float in msgpack's own 32- or 64-bit form. The packer writes a float holding a whole number as an
// integer, which would come back as another type.
template <class Float>
void PackFloat(Packer& packer, Float value) {
    using Bits = std::conditional_t<sizeof(Float) == 4, uint32_t, uint64_t>;
    // 0xca and 0xcb are msgpack's float 32 and float 64 markers. pack_bin_body writes the marker
    // and the bits as raw bytes with no bin header, so the stream holds an ordinary msgpack float.
    std::string bytes(1, static_cast<char>(sizeof(Float) == 4 ? 0xca : 0xcb));
    AppendBigEndian(bytes, std::bit_cast<Bits>(value), sizeof(Float));
    packer.pack_bin_body(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void PackExtension(Packer& packer, Extension type, const std::string& body) {
    packer.pack_ext(body.size(), type);
    packer.pack_ext_body(body.data(), body.size());
}

// The first element of an array that is not a 0-based list of variants: its element type and bounds.
void PackArrayHeader(Packer& packer, VarType elementType, std::span<const std::pair<int, int>> bounds) {
    std::string header;
    // Decoder::ShapedArray reads this back as 2 bytes of element type, 1 byte of dimension count,
    // then each low and high bound as 4 bytes. Negative bounds travel as their 32-bit two's
    // complement and are cast back to int32_t.
    AppendBigEndian(header, elementType, 2);
    header.push_back(static_cast<char>(bounds.size()));
    for (const auto& [low, high] : bounds) {
        AppendBigEndian(header, static_cast<uint32_t>(low), 4);
        AppendBigEndian(header, static_cast<uint32_t>(high), 4);
    }
    PackExtension(packer, kExtArrayHeader, header);
}

void PackValue(Packer& packer, const Variant& value, int depth);

// Bounds (1, 5), or any two-dimensional array, need the header.
bool IsPlainList(const Variant& array) {
    const auto bounds = array.ArrayBounds();
    return bounds.size() == 1 && bounds[0].first == 0;
}

void PackArray(Packer& packer, const Variant& array, int depth) {
    // The same depth limit applies on decode, so a sender never produces what the receiver refuses
    // for depth.
    if (depth >= kMaxNesting) throw EWireError("arrays are nested too deeply to send");
    const VarType elementType = array.ArrayElementType();
    const auto bounds = array.ArrayBounds();
    if (static_cast<int>(bounds.size()) > kMaxDimensions)
        throw EWireError("an array of " + std::to_string(bounds.size()) + " dimensions cannot be sent");
    const bool plain = IsPlainList(array);
    // A byte array travels as one bin, not one element per byte. A plain one is a bare bin. Any
    // other is a two-element array of header and bin, which ShapedArray expects with a count of 1.
    if (elementType == varByte) {
        const std::string bytes = array.AsBytes();
        if (!plain) {
            packer.pack_array(2);
            PackArrayHeader(packer, elementType, bounds);
        }
        packer.pack_bin(static_cast<uint32_t>(bytes.size()));
        packer.pack_bin_body(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return;
    }
    const std::vector<Variant>& items = array.ArrayItems();
    // Any other element type or bounds adds one slot for the header, so 3 items make a msgpack
    // array of 4.
    if (plain && elementType == varVariant) {
        packer.pack_array(static_cast<uint32_t>(items.size()));
    } else {
        packer.pack_array(static_cast<uint32_t>(items.size() + 1));
        PackArrayHeader(packer, elementType, bounds);
    }
    for (const Variant& item : items) PackValue(packer, item, depth + 1);
}

// The body is one byte of VarType, then the value as 8 bytes. The decoder checks the value against
// that type's range.
void PackTypedInteger(Packer& packer, VarType type, int64_t value) {
    std::string body(1, static_cast<char>(type));
    AppendBigEndian(body, static_cast<uint64_t>(value), 8);
    PackExtension(packer, kExtTypedInteger, body);
}

void PackValue(Packer& packer, const Variant& value, int depth) {
    if (value.IsArray()) return PackArray(packer, value, depth);
    switch (value.Type()) {
        case varEmpty:
            // Empty is msgpack nil and Null has its own extension, so the two stay distinct.
            packer.pack_nil();
            return;
        case varNull:
            PackExtension(packer, kExtNull, "");
            return;
        case varBoolean:
            value.AsBoolean() ? packer.pack_true() : packer.pack_false();
            return;
        case varInteger:
            packer.pack_int64(value.AsInt64());
            return;
        case varSmallint:
        case varShortInt:
        case varByte:
        case varWord:
        case varLongWord:
        case varInt64:
            // The other integer kinds keep their type in the extension, so varByte 7 comes back as
            // varByte rather than varInteger.
            PackTypedInteger(packer, value.Type(), value.AsInt64());
            return;
        case varSingle:
            // Narrowed to float and written as float 32, which the decoder turns back into
            // FromSingle.
            PackFloat(packer, static_cast<float>(value.AsFloat()));
            return;
        case varDouble:
            PackFloat(packer, value.AsFloat());
            return;
        case varCurrency: {
            std::string body;
            AppendBigEndian(body, static_cast<uint64_t>(value.AsCurrency().scaled), 8);
            PackExtension(packer, kExtCurrency, body);
            return;
        }
        case varDate: {
            std::string body;
            // The double's bits go unchanged, so the time of day within a date survives exactly.
            AppendBigEndian(body, std::bit_cast<uint64_t>(value.AsDateTime()), 8);
            PackExtension(packer, kExtDate, body);
            return;
        }
        case varOleStr: {
            const std::u16string wide = value.AsWideString();
            // A string with a lone surrogate has no UTF-8 form. Its code units are then sent as
            // kExtWideBytes, two bytes each, and come back as they were.
            if (const auto utf8 = Utf16ToUtf8(wide)) {
                packer.pack_str(static_cast<uint32_t>(utf8->size()));
                packer.pack_str_body(utf8->data(), static_cast<uint32_t>(utf8->size()));
            } else {
                std::string body;
                for (char16_t unit : wide) AppendBigEndian(body, unit, 2);
                PackExtension(packer, kExtWideBytes, body);
            }
            return;
        }
        case varString:
            // The ANSI bytes go unconverted and decode to a varString.
            PackExtension(packer, kExtAnsiText, value.AsString());
            return;
        default:
            // Any unlisted type, such as an automation object, stops the whole encode.
            throw EWireError("a value of type " + VarTypeAsText(value.Type()) +
                             " cannot be sent to another process");
    }
}

// What an array costs besides its elements: the shared storage with its bounds and element lists,
// the control block and the allocator's bookkeeping of each.
constexpr size_t kArrayBytes = 192;

// Reads one message with a single MsgpackReader. values_ and bytes_ are running totals, checked
// against limits_ on every Charge, so the limits cover the whole message, not each array
// separately.
class Decoder {
  public:
    Decoder(std::string_view bytes, const DecodeLimits& limits) : reader_(bytes), limits_(limits) {}

    Variant Whole() {
        // This charges the top value's own variant; every other value is charged by the array that
        // holds it.
        Charge(1, sizeof(Variant));
        Variant value = Value(0);
        // Trailing bytes make the message malformed; they are not ignored.
        if (!reader_.AtEnd()) throw EWireError("bytes follow the value");
        return value;
    }

  private:
    // Counts what is about to be built, before it is.
    void Charge(size_t values, size_t bytes) {
        // Totals are added first and checked after, so the value that crosses a limit is the one
        // refused.
        values_ += values;
        bytes_ += bytes;
        if (values_ > limits_.maxValues)
            throw EWireError("the message holds more than " + std::to_string(limits_.maxValues) + " values");
        if (bytes_ > limits_.maxBytes)
            throw EWireError("the message would take more than " + std::to_string(limits_.maxBytes) +
                             " bytes once decoded");
    }

    // An array of `count` elements: the elements' variants and the array's own storage.
    void ChargeArray(size_t count) { Charge(count, count * sizeof(Variant) + kArrayBytes); }

    Variant Value(int depth) {
        const MsgpackToken token = reader_.Next();
        switch (token.kind) {
            case MsgpackKind::Nil:
                return Variant();
            case MsgpackKind::Boolean:
                return Variant(token.boolean);
            case MsgpackKind::Signed:
                // A value within 32 bits returns as varInteger and a wider one as a 64-bit
                // variant.
                if (token.integer >= INT32_MIN && token.integer <= INT32_MAX)
                    return Variant(static_cast<int32_t>(token.integer));
                return Variant(token.integer);
            case MsgpackKind::Float32:
                return Variant::FromSingle(static_cast<float>(token.real));
            case MsgpackKind::Float64:
                return Variant(token.real);
            case MsgpackKind::Text:
                // At most one UTF-16 unit per byte of UTF-8.
                Charge(0, 2 * token.bytes.size());
                // Utf8ToUtf16 throws EWireError on bad UTF-8, which fails the whole decode.
                return Variant(Utf8ToUtf16(token.bytes));
            case MsgpackKind::Binary:
                // A bare bin is a 0-based byte array, charged like an array plus its bytes.
                Charge(0, kArrayBytes + token.bytes.size());
                return Variant::FromBytes(token.bytes);
            case MsgpackKind::Extension:
                return Extension(token);
            case MsgpackKind::Array:
                return Array(token.count, depth);
        }
        throw EWireError("unknown msgpack value");
    }

    Variant Extension(const MsgpackToken& token) {
        ByteReader body(token.bytes);
        switch (token.extension) {
            case kExtNull:
                body.ExpectEnd();
                return Variant::Null();
            case kExtTypedInteger: {
                // Reads back the fields PackTypedInteger wrote; ExpectEnd refuses any extra bytes.
                const auto type = static_cast<VarType>(body.Unsigned(1));
                const int64_t value = static_cast<int64_t>(body.Unsigned(8));
                body.ExpectEnd();
                return TypedInteger(type, value);
            }
            case kExtCurrency: {
                const Currency amount{static_cast<int64_t>(body.Unsigned(8))};
                body.ExpectEnd();
                return Variant(amount);
            }
            case kExtDate: {
                const double days = std::bit_cast<double>(body.Unsigned(8));
                body.ExpectEnd();
                return Variant::FromDate(days);
            }
            case kExtWideBytes: {
                // Each unit is two bytes, so an odd length cannot be wide text.
                if (token.bytes.size() % 2 != 0) throw EWireError("wide text of an odd number of bytes");
                Charge(0, token.bytes.size());
                std::u16string wide;
                wide.reserve(token.bytes.size() / 2);
                while (!body.AtEnd()) wide.push_back(static_cast<char16_t>(body.Unsigned(2)));
                return Variant(std::move(wide));
            }
            case kExtAnsiText:
                Charge(0, token.bytes.size());
                return Variant(std::string(token.bytes));
            default:
                throw EWireError("unknown extension type " + std::to_string(token.extension));
        }
    }

    static Variant TypedInteger(VarType type, int64_t value) {
        const auto within = [&](int64_t low, int64_t high) {
            // Out-of-range values are refused, not wrapped: varByte with 300 fails instead of
            // becoming 44.
            if (value < low || value > high) throw EWireError("an integer outside its type's range");
        };
        switch (type) {
            case varSmallint:
                within(INT16_MIN, INT16_MAX);
                return Variant::FromSmallint(static_cast<int16_t>(value));
            case varShortInt:
                within(INT8_MIN, INT8_MAX);
                return Variant::FromShortInt(static_cast<int8_t>(value));
            case varByte:
                within(0, UINT8_MAX);
                return Variant::FromByte(static_cast<uint8_t>(value));
            case varWord:
                within(0, UINT16_MAX);
                return Variant::FromWord(static_cast<uint16_t>(value));
            case varLongWord:
                within(0, UINT32_MAX);
                return Variant::FromLongWord(static_cast<uint32_t>(value));
            case varInt64:
                // varInt64 spans the whole int64 range, so it needs no check.
                return Variant(value);
            default:
                throw EWireError("no integer type " + std::to_string(type));
        }
    }

    Variant Array(uint32_t count, int depth) {
        if (depth >= kMaxNesting) throw EWireError("arrays nested too deeply");
        // Every element takes at least one byte: a count beyond the bytes left is a lie.
        if (count > reader_.Remaining()) throw EWireError("an array longer than its data");
        // A leading kExtArrayHeader marks a shaped array. The header takes one of the count slots,
        // so count - 1 elements remain.
        if (count > 0 && reader_.PeekIsExtension(kExtArrayHeader)) return ShapedArray(count - 1, depth);
        // Charged before the vector is reserved, so a count that passes the byte check but exceeds
        // the limits fails before any allocation.
        ChargeArray(count);
        std::vector<Variant> items;
        items.reserve(count);
        for (uint32_t i = 0; i < count; ++i) items.push_back(Value(depth + 1));
        return Variant::ArrayOf(std::move(items));
    }

    Variant ShapedArray(uint32_t count, int depth) {
        const MsgpackToken header = reader_.Next();
        ByteReader body(header.bytes);
        const auto elementType = static_cast<VarType>(body.Unsigned(2));
        const int dimensions = static_cast<int>(body.Unsigned(1));
        // Accepts only what PackArray sends: 1 to kMaxDimensions dimensions.
        if (dimensions < 1 || dimensions > kMaxDimensions) throw EWireError("an array without dimensions");
        std::vector<std::pair<int, int>> bounds;
        int64_t elements = 1;
        for (int dim = 0; dim < dimensions; ++dim) {
            const auto low = static_cast<int32_t>(body.Unsigned(4));
            const auto high = static_cast<int32_t>(body.Unsigned(4));
            // Computed in 64 bits so it cannot overflow: (INT32_MIN, INT32_MAX) gives 2^32. An
            // empty dimension has high = low - 1, giving a length of 0.
            const int64_t length = int64_t{high} - low + 1;
            if (length < 0) throw EWireError("an array's high bound below its low bound");
            // Saturating, so that a later empty dimension still makes the whole array empty.
            elements = elements != 0 && length > INT64_MAX / elements ? INT64_MAX : elements * length;
            bounds.emplace_back(low, high);
        }
        body.ExpectEnd();
        // Each element takes at least one byte, so more elements than bytes left is malformed,
        // whatever the element type.
        if (elements > static_cast<int64_t>(reader_.Remaining()))
            throw EWireError("an array longer than its data");
        try {
            if (elementType == varByte) {
                Charge(0, kArrayBytes + static_cast<size_t>(elements));
                const MsgpackToken bytes = reader_.Next();
                // A byte array must carry exactly one bin after its header, holding exactly
                // `elements` bytes: bounds (1, 4) need 4 bytes.
                if (count != 1 || bytes.kind != MsgpackKind::Binary ||
                    static_cast<int64_t>(bytes.bytes.size()) != elements)
                    throw EWireError("a byte array whose bytes do not fit its bounds");
                return Variant::ArrayFromItems(std::move(bounds), varByte, {}, std::string(bytes.bytes));
            }
            // A variant array lists every element, so bounds (0, 1) by (0, 2) need exactly 6
            // elements.
            if (elements != count) throw EWireError("an array whose elements do not fit its bounds");
            ChargeArray(count);
            std::vector<Variant> items;
            items.reserve(count);
            for (uint32_t i = 0; i < count; ++i) items.push_back(Value(depth + 1));
            return Variant::ArrayFromItems(std::move(bounds), elementType, std::move(items));
        } catch (const EWireError&) {
            throw;
        } catch (const Exception& error) {
            // An element type the runtime does not know, or an element it cannot convert.
            throw EWireError("an array that cannot be built: " + error.Message());
        }
    }

    MsgpackReader reader_;
    // Held by reference, so the limits must outlive the decoder, as they do within DecodeVariant.
    const DecodeLimits& limits_;
    size_t values_ = 0;
    size_t bytes_ = 0;
};

}  // namespace

// Appends rather than replaces. If EWireError is thrown, out keeps whatever was packed before it.
void EncodeVariant(const Variant& value, std::string& out) {
    StringSink sink{out};
    Packer packer(sink);
    PackValue(packer, value, 0);
}

std::string EncodeVariant(const Variant& value) {
    std::string out;
    EncodeVariant(value, out);
    return out;
}

// A fresh Decoder per message, so each message's totals start at zero.
Variant DecodeVariant(std::string_view bytes, const DecodeLimits& limits) {
    return Decoder(bytes, limits).Whole();
}

}  // namespace platform::wire
