/*
 * Round-trip and rejection tests for the wire codec. Each Variant kind is encoded with
 * EncodeVariant, decoded again with DecodeVariant, and compared by type, bounds and value through
 * ExpectSame. Other cases check that values the codec cannot carry, and malformed or over-deep
 * byte strings, throw EWireError. DecodeLimits is shown to cap both the count of decoded values
 * and an estimate of their memory. Framed puts a four-byte length in front of a payload, and
 * FramePayloadLength reads that length back against a ceiling.
 */
#include "platform/wire/VariantCodec.h"

#include "platform/automation/Dispatch.h"
#include "platform/wire/Frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using platform::Variant;
using platform::wire::DecodeVariant;
using platform::wire::EncodeVariant;
using platform::wire::EWireError;

// Type and value, all the way down: equality alone would let an Int64 come back as an Integer.
void ExpectSame(const Variant& expected, const Variant& actual, const std::string& where) {
    // ASSERT_EQ returns from this function on failure, so a type mismatch stops the checks below
    // from reading the value as the wrong kind.
    ASSERT_EQ(expected.Type(), actual.Type()) << where;
    if (expected.IsArray()) {
        // Equal bounds mean equal element counts, which is what keeps got[i] in range in the loop
        // below; the ASSERT returns before the loop if they differ.
        ASSERT_TRUE(std::ranges::equal(expected.ArrayBounds(), actual.ArrayBounds())) << where;
        // Byte arrays are compared as one string through AsBytes rather than element by element.
        if (expected.ArrayElementType() == platform::varByte) {
            EXPECT_EQ(expected.AsBytes(), actual.AsBytes()) << where;
            return;
        }
        const auto& want = expected.ArrayItems();
        const auto& got = actual.ArrayItems();
        for (size_t i = 0; i < want.size(); ++i)
            ExpectSame(want[i], got[i], where + "[" + std::to_string(i) + "]");
        return;
    }
    // NaN never compares equal to itself, so only its NaN-ness can be checked.
    if (expected.Type() == platform::varDouble && std::isnan(expected.AsFloat())) {
        EXPECT_TRUE(std::isnan(actual.AsFloat())) << where;
        return;
    }
    // Empty and Null carry nothing beyond the type already compared.
    if (expected.IsEmpty() || expected.IsNull()) return;
    if (expected.Type() == platform::varOleStr) {
        EXPECT_EQ(expected.AsWideString(), actual.AsWideString()) << where;
        return;
    }
    if (expected.Type() == platform::varString) {
        EXPECT_EQ(expected.AsString(), actual.AsString()) << where;
        return;
    }
    // The remaining scalar kinds fall to Variant equality, which is only a full check because the
    // type has already matched.
    EXPECT_TRUE(expected == actual) << where;
}

// Two dimensions with the second starting at 3, so non-zero low bounds must survive; of the 2 × 3
// = 6 cells, only two are set and the other four stay as ArrayCreate left them.
Variant Matrix() {
    Variant matrix = Variant::ArrayCreate({{0, 1}, {3, 5}});
    matrix.PutElement({0, 3}, u"地址");
    matrix.PutElement({1, 5}, 211);
    return matrix;
}

// The element type is varInteger rather than Variant, and the low bound is 1, so both the element
// type and the bounds must come back.
Variant TypedArray() {
    Variant numbers = Variant::ArrayCreate({{1, 3}}, platform::varInteger);
    numbers.PutElement({2}, 42);
    return numbers;
}

// A byte array whose bounds run 5..7, so the compact byte form still has to carry its low bound.
Variant OffsetBytes() {
    Variant bytes = Variant::ArrayCreate({{5, 7}}, platform::varByte);
    bytes.PutElement({6}, 255);
    return bytes;
}

TEST(VariantCodec, EveryKindComesBackWithItsTypeAndBounds) {
    // Several cases sit on a type edge: a small Int64 must not shrink to Integer, whole Singles
    // and Doubles must not turn into integers, and a lone surrogate must cross as it is.
    const std::vector<std::pair<std::string, Variant>> cases = {
        {"empty", Variant()},
        {"null", Variant::Null()},
        {"true", Variant(true)},
        {"false", Variant(false)},
        {"integer", Variant(-7)},
        {"integer extreme", Variant(INT32_MIN)},
        {"int64", Variant(int64_t{1} << 40)},
        {"small int64", Variant(int64_t{5})},
        {"smallint", Variant::FromSmallint(-300)},
        {"shortint", Variant::FromShortInt(-5)},
        {"byte", Variant::FromByte(200)},
        {"word", Variant::FromWord(65535)},
        {"longword", Variant::FromLongWord(4000000000u)},
        {"single", Variant::FromSingle(1.5f)},
        {"double", Variant(3.25)},
        {"whole single", Variant::FromSingle(9.0e15f)},
        {"whole double", Variant(3.0)},
        {"negative whole double", Variant(-2.0)},
        {"nan", Variant(std::nan(""))},
        {"currency", Variant(platform::Currency{-123456789})},
        {"date", Variant::FromDate(45000.75)},
        {"wide text", Variant(u"北京 Road")},
        {"empty wide text", Variant(u"")},
        {"astral text", Variant(u"\U0001F600")},
        {"lone surrogate", Variant(std::u16string(1, char16_t(0xD800)))},
        {"ansi text", Variant(std::string("\xb1\xb1\xbe\xa9"))},
        {"list", Variant::ArrayOf({1, u"x", Variant::Null(), Variant::ArrayOf({})})},
        {"empty list", Variant::ArrayOf({})},
        {"bytes", Variant::FromBytes(std::string("\0\1\xff", 3))},
        {"bytes with bounds", OffsetBytes()},
        {"matrix", Matrix()},
        {"typed array", TypedArray()},
        {"empty matrix", Variant::ArrayCreate({{0, 1}, {0, -1}})},
    };
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name);
        // SCOPED_TRACE together with the name passed down labels any failure inside the nested
        // element checks.
        ExpectSame(value, DecodeVariant(EncodeVariant(value)), name);
    }
}

TEST(VariantCodec, RefusesWhatCannotCross) {
    const auto object = std::make_shared<platform::AutomationObject>("Local");
    // An automation object is a live handle, so encoding it is refused.
    EXPECT_THROW(EncodeVariant(Variant(object)), EWireError);
    Variant deep = Variant::ArrayOf({});
    // Wrapping the empty list kMaxNesting + 1 times nests it one level past the limit.
    for (int i = 0; i < platform::wire::kMaxNesting + 1; ++i) deep = Variant::ArrayOf({deep});
    EXPECT_THROW(EncodeVariant(deep), EWireError);
}

TEST(VariantCodec, RefusesMalformedData) {
    using namespace std::string_literals;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"nothing", ""},
        {"two values", "\x01\x02"s},
        {"map", "\x80"s},
        {"unused tag", "\xc1"s},
        {"truncated int", "\xcd\x01"s},
        {"array longer than its data", "\xdd\xff\xff\xff\xff\x00"s},
        {"string longer than its data", "\xdb\x00\x10\x00\x00"s + "ab"},
        {"invalid utf-8", "\xa2\xc3\x28"s},
        {"overlong utf-8", "\xa2\xc0\x80"s},
        {"encoded surrogate", "\xa3\xed\xa0\x80"s},
        {"unsigned past int64", "\xcf\xff\xff\xff\xff\xff\xff\xff\xff"s},
        {"unknown extension", "\xd4\x63\x00"s},
        {"null with a body", "\xd4\x01\x00"s},
        {"byte out of range", "\xc7\x09\x02\x11\x00\x00\x00\x00\x00\x00\x01\x00"s},
        {"unknown integer type", "\xc7\x09\x02\x03\x00\x00\x00\x00\x00\x00\x00\x01"s},
        // header: element type varVariant, 1 dimension 0..9, but one element follows
        {"bounds beyond elements", "\x92\xc7\x0b\x07\x00\x0c\x01\x00\x00\x00\x00\x00\x00\x00\x09\x01"s},
        // header: 2 dimensions 0..65535 each, claiming four billion elements
        {"bounds past every limit",
         "\x92\xc7\x13\x07\x00\x0c\x02\x00\x00\x00\x00\x00\x00\xff\xff\x00\x00\x00\x00\x00\x00\xff\xff\x01"s},
        {"high bound below low", "\x91\xc7\x0b\x07\x00\x0c\x01\x00\x00\x00\x05\x00\x00\x00\x03"s},
        {"unknown element type", "\x92\xc7\x0b\x07\x00\x63\x01\x00\x00\x00\x00\x00\x00\x00\x00\x01"s},
    };
    // EXPECT_THROW needs EWireError itself; any other exception type still counts as a failure.
    for (const auto& [name, bytes] : cases) EXPECT_THROW(DecodeVariant(bytes), EWireError) << name;

    // One byte repeated kMaxNesting + 1 times, then a final byte, so the decoder must refuse on
    // depth before it reaches the end.
    std::string deep(platform::wire::kMaxNesting + 1, '\x91');
    deep += '\xc0';
    EXPECT_THROW(DecodeVariant(deep), EWireError) << "nested too deeply";
}

// A receiver's limits hold what a message decodes into: every array and element counts as a value,
// and the estimate of the memory counts what each array costs beyond its bytes on the wire, so a
// message of empty arrays (one byte each) is refused where ordinary rows of the same size pass.
TEST(VariantCodec, DecodingStaysWithinTheReceiversLimits) {
    std::vector<Variant> rowList;
    for (int i = 0; i < 1000; ++i) rowList.push_back(Variant::ArrayOf({i, u"code", 1.5, Variant::Null()}));
    // Each row is one array plus four elements, five values in all; 1000 rows plus the outer array
    // gives kRowValues = 5001.
    const std::string rows = EncodeVariant(Variant::ArrayOf(std::move(rowList)));
    constexpr size_t kRowValues = 1 + 1000 * 5;
    constexpr uint32_t kEmpty = 100'000;
    // The 0xdd lead byte, then the count kEmpty in four bytes, most significant first, then kEmpty
    // one-byte empty arrays: 100,005 bytes that decode into 100,001 values.
    std::string emptyArrays = "\xdd";
    for (int shift = 24; shift >= 0; shift -= 8) emptyArrays += static_cast<char>(kEmpty >> shift);
    emptyArrays.append(kEmpty, '\x90');

    // bytes refers to rows or emptyArrays, which outlive cases; the limits take the value cap
    // first and the memory cap second, and {} means no limit.
    struct Case {
        const char* name;
        const std::string& bytes;
        platform::wire::DecodeLimits limits;
        bool decodes;
    };
    // With a value cap of kEmpty = 100,000, the 100,001 values of emptyArrays are one too many.
    // With a memory cap of 64 × 100,005 bytes, the empty arrays are refused while rows pass.
    const Case cases[] = {
        {"rows, unlimited", rows, {}, true},
        {"rows within 64 times their bytes", rows, {SIZE_MAX, 64 * rows.size()}, true},
        {"rows of exactly the values allowed", rows, {kRowValues, SIZE_MAX}, true},
        {"rows of one value more than allowed", rows, {kRowValues - 1, SIZE_MAX}, false},
        {"empty arrays, unlimited", emptyArrays, {}, true},
        {"empty arrays past 64 times their bytes", emptyArrays, {SIZE_MAX, 64 * emptyArrays.size()}, false},
        {"empty arrays past the values allowed", emptyArrays, {kEmpty, SIZE_MAX}, false},
    };
    for (const Case& c : cases) {
        if (c.decodes)
            EXPECT_NO_THROW(DecodeVariant(c.bytes, c.limits)) << c.name;
        else
            EXPECT_THROW(DecodeVariant(c.bytes, c.limits), EWireError) << c.name;
    }
}

TEST(Frame, CarriesItsLengthAndRefusesLongerFramesThanTheLimit) {
    const std::string frame = platform::wire::Framed("hello");
    // "hello" is five bytes, so the length prefix takes four.
    ASSERT_EQ(frame.size(), 9u);
    EXPECT_EQ(platform::wire::FramePayloadLength(frame.substr(0, 4), 5), 5u);
    // The limit is inclusive: a payload of 5 passes a limit of 5 and fails a limit of 4.
    EXPECT_THROW(platform::wire::FramePayloadLength(frame.substr(0, 4), 4), EWireError);
    // The first prefix byte is the most significant, so 01 00 00 00 reads as 1 << 24 = 16,777,216.
    EXPECT_EQ(platform::wire::FramePayloadLength(std::string("\x01\x00\x00\x00", 4), SIZE_MAX), 1u << 24);
}

}  // namespace
