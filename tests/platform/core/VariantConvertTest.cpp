/*
 * Checks the As* conversions of Variant, as well as ToStr and AsType, giving the result or the
 * exception for each source kind. ConversionCase pairs a source value with the expected result of
 * one conversion, and each table test loops over its cases, naming each failure. The conversions
 * shown round to even at halves, treat Empty as zero or empty text, raise cast errors for Null,
 * arrays and unparsable text, and raise a different EVariantError with "Overflow" in its message
 * for values out of range.
 */
#include "platform/core/Variant.h"

#include <gtest/gtest.h>

#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"

namespace platform {
namespace {

const char kGbChinese[] = "\xD6\xD0\xCE\xC4";  // "中文" in code page 936

// One row of a conversion table: a case name, the source Variant and the expected converted value
// of type T.
template <class T>
struct ConversionCase {
    const char* name;
    Variant value;
    T expected;
};

TEST(VariantConvertTest, AsString) {
    // Currency text has no trailing zeros: Currency{125000} is 12.5 and Currency{-5} is -0.0005. A
    // whole date prints without a time, and adding 0.5 day appends 12:00:00.
    const ConversionCase<std::string> cases[] = {
        {"empty", Variant(), ""},
        {"true", true, "True"},
        {"false", false, "False"},
        {"integer", -42, "-42"},
        {"int64", 9007199254740993LL, "9007199254740993"},
        {"double", 1.5, "1.5"},
        {"tenth", 0.1, "0.1"},
        {"single", Variant::FromSingle(0.5f), "0.5"},
        {"currency", Currency{125000}, "12.5"},
        {"small negative currency", Currency{-5}, "-0.0005"},
        {"whole currency", Currency{70000}, "7"},
        {"date", Variant::FromDate(EncodeDate(2004, 3, 7)), "2004/3/7"},
        {"date and time", Variant::FromDate(EncodeDate(2004, 3, 7) + 0.5), "2004/3/7 12:00:00"},
        {"wide", u"中文", kGbChinese},
        {"ansi", "abc", "abc"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.AsString(), c.expected) << c.name;
}

TEST(VariantConvertTest, AsStringOfNullOrArrayRaisesWithTheTypeNames) {
    try {
        (void)Variant::Null().AsString();
        FAIL() << "no exception";
    } catch (const EVariantTypeCastError& e) {
        // The message names both the source type and the target type.
        EXPECT_EQ(e.Message(), "Could not convert variant of type (Null) into type (String)");
    }
    try {
        (void)Variant::ArrayOf({1}).AsString();
        FAIL() << "no exception";
    } catch (const EVariantTypeCastError& e) {
        EXPECT_EQ(e.Message(), "Could not convert variant of type (Array Variant) into type (String)");
    }
}

TEST(VariantConvertTest, ToStrTreatsEmptyAndNullAsEmptyText) {
    EXPECT_EQ(Variant().ToStr(), "");
    // Unlike AsString, ToStr gives empty text for Null as well as for Empty.
    EXPECT_EQ(Variant::Null().ToStr(), "");
    EXPECT_EQ(Variant(7).ToStr(), "7");
}

TEST(VariantConvertTest, AsWideString) {
    EXPECT_EQ(Variant(kGbChinese).AsWideString(), u"中文");
    EXPECT_EQ(Variant(5).AsWideString(), u"5");
    EXPECT_EQ(Variant().AsWideString(), u"");
    EXPECT_THROW((void)Variant::Null().AsWideString(), EVariantTypeCastError);
}

TEST(VariantConvertTest, AsIntegerRoundsHalfToEven) {
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, also for Currency and numeric
    // text; 2.5001 is above the half and gives 3. A date of 38000.75 rounds to 38001.
    const ConversionCase<int32_t> cases[] = {
        {"empty", Variant(), 0},
        {"true", true, -1},
        {"2.5", 2.5, 2},
        {"3.5", 3.5, 4},
        {"-2.5", -2.5, -2},
        {"2.6", 2.6, 3},
        {"currency 2.5", Currency{25000}, 2},
        {"currency 3.5", Currency{35000}, 4},
        {"currency -2.5", Currency{-25000}, -2},
        {"currency 2.5001", Currency{25001}, 3},
        {"text", "12", 12},
        {"float text", "12.5", 12},
        {"float text up", "13.5", 14},
        {"wide text", u"-7", -7},
        {"date", Variant::FromDate(38000.75), 38001},
        {"int64 in range", int64_t{-2147483648LL}, INT32_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.AsInteger(), c.expected) << c.name;
}

TEST(VariantConvertTest, AsIntegerErrors) {
    // Values of the wrong kind cannot be converted; values out of range overflow.
    for (const Variant& v : {Variant("abc"), Variant::Null(), Variant::ArrayOf({})})
        EXPECT_THROW((void)v.AsInteger(), EVariantTypeCastError) << v.Type();
    // Each value is beyond the int32 range: 2147483648 is INT32_MAX + 1, and 2^40 needs more than
    // 32 bits.
    for (const Variant& v :
         {Variant(2147483648.0), Variant("99999999999"), Variant(int64_t{1} << 40), Variant(1e300)}) {
        // Overflow must arrive as an EVariantError that is not a cast error; the handlers are
        // ordered so that a cast error is caught first and reported.
        try {
            (void)v.AsInteger();
            ADD_FAILURE() << "no overflow for type " << v.Type();
        } catch (const EVariantTypeCastError&) {
            ADD_FAILURE() << "a cast error instead of an overflow";
        } catch (const EVariantError& e) {
            EXPECT_NE(e.Message().find("Overflow"), std::string::npos);
        }
    }
}

TEST(VariantConvertTest, AsInt64) {
    EXPECT_EQ(Variant("99999999999").AsInt64(), 99999999999LL);
    EXPECT_EQ(Variant(INT64_MIN).AsInt64(), INT64_MIN);
    // 1e19 is above INT64_MAX, which is about 9.22e18.
    EXPECT_THROW((void)Variant(1e19).AsInt64(), EVariantError);
}

TEST(VariantConvertTest, AsFloat) {
    const ConversionCase<double> cases[] = {
        {"empty", Variant(), 0},
        {"true", true, -1},
        {"int", 3, 3},
        {"currency", Currency{15}, 0.0015},
        {"text", "1.5", 1.5},
        {"exponent", "1E3", 1000},
        {"single", Variant::FromSingle(0.25f), 0.25},
        {"date", Variant::FromDate(2.5), 2.5},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.value.AsFloat(), c.expected) << c.name;
    // A comma is not accepted as the decimal separator.
    EXPECT_THROW((void)Variant("1,5").AsFloat(), EVariantTypeCastError);
}

TEST(VariantConvertTest, AsBoolean) {
    const ConversionCase<bool> cases[] = {
        {"empty", Variant(), false},  {"zero", 0, false},
        {"minus one", -1, true},      {"half", 0.5, true},
        {"TRUE", "TRUE", true},       {"false", "false", false},
        {"wide True", u"True", true}, {"numeric 0", "0", false},
        {"numeric 2", "2", true},     {"currency zero", Currency{0}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.AsBoolean(), c.expected) << c.name;
    // Only true and false, in any case, or numeric text are accepted as boolean text; numbers are
    // true when they are not zero.
    EXPECT_THROW((void)Variant("yes").AsBoolean(), EVariantTypeCastError);
    EXPECT_THROW((void)Variant::Null().AsBoolean(), EVariantTypeCastError);
}

TEST(VariantConvertTest, AsCurrency) {
    // Currency keeps four decimals as an integer scaled by 10000: 1.23456 becomes 12346 and 7
    // becomes 70000.
    const ConversionCase<int64_t> cases[] = {
        {"rounded to four decimals", 1.23456, 12346},
        {"integer", 7, 70000},
        {"text", "2.5", 25000},
        {"currency", Currency{-3}, -3},
        {"empty", Variant(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.AsCurrency().scaled, c.expected) << c.name;
    EXPECT_THROW((void)Variant(1e300).AsCurrency(), EVariantError);
    // INT64_MAX times 10000 does not fit the scaled integer.
    EXPECT_THROW((void)Variant(INT64_MAX).AsCurrency(), EVariantError);
}

TEST(VariantConvertTest, AsDateTime) {
    EXPECT_EQ(Variant("2004/03/07").AsDateTime(), EncodeDate(2004, 3, 7));
    EXPECT_EQ(Variant(u"2004-3-7 12:00").AsDateTime(), EncodeDate(2004, 3, 7) + 0.5);
    EXPECT_EQ(Variant(38000).AsDateTime(), 38000);
    EXPECT_EQ(Variant().AsDateTime(), 0);
    // A day past the end of its month is a cast error, not carried into the next month.
    EXPECT_THROW((void)Variant("2004/02/30").AsDateTime(), EVariantTypeCastError);
}

TEST(VariantConvertTest, AsDispatchOfEmptyIsNoObject) {
    EXPECT_EQ(Variant().AsDispatch(), nullptr);
    EXPECT_THROW((void)Variant(5).AsDispatch(), EVariantTypeCastError);
}

TEST(VariantConvertTest, AsTypeConvertsWithinTheTargetRange) {
    // AsType checks the target range: a byte takes 0..255, a word has no negatives, a smallint
    // stops at 32767, and a single overflows at 1e40.
    EXPECT_EQ(Variant(255).AsType(varByte).Type(), varByte);
    EXPECT_THROW((void)Variant(256).AsType(varByte), EVariantError);
    EXPECT_THROW((void)Variant(-1).AsType(varWord), EVariantError);
    EXPECT_THROW((void)Variant(40000).AsType(varSmallint), EVariantError);
    EXPECT_THROW((void)Variant(1e40).AsType(varSingle), EVariantError);
    EXPECT_THROW((void)Variant::Null().AsType(varInteger), EVariantTypeCastError);

    const Variant integer = Variant("7").AsType(varInteger);
    EXPECT_EQ(integer.Type(), varInteger);
    EXPECT_EQ(integer.AsInteger(), 7);
    const Variant wide = Variant(5).AsType(varOleStr);
    EXPECT_EQ(wide.Type(), varOleStr);
    EXPECT_EQ(wide.AsWideString(), u"5");
    // Converting to varNull gives Null from any value, even though Null cannot be converted to a
    // number.
    EXPECT_TRUE(Variant(5).AsType(varNull).IsNull());
    EXPECT_EQ(Variant(2.5).AsType(varDate).Type(), varDate);
}

}  // namespace
}  // namespace platform
