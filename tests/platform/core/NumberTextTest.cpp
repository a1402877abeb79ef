/*
 * Table-driven checks of the number conversions. TryStrToInt and TryStrToInt64 accept leading
 * spaces, one sign and decimal or $ and 0x hex, and refuse trailing text or values out of range.
 * TryStrToFloat accepts plain decimal and exponent forms and nothing else, and FloatToStr prints
 * at most 15 significant digits with an upper-case E. IntToStr and IntToHex are checked at the
 * extreme and padding cases.
 */
#include "platform/core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace platform {
namespace {

TEST(NumberTextTest, TryStrToInt) {
    // Hex is read as an unsigned 32-bit pattern, so $FFFFFFFF gives -1 and $80000000 the minimum,
    // but $100000000 needs 33 bits and fails; decimal must fit the signed range, and a sign may
    // precede the $ but not follow it.
    const std::pair<std::string, std::optional<int32_t>> cases[] = {
        {"123", 123},
        {"  -42", -42},
        {"+7", 7},
        {"$1F", 31},
        {"0x1f", 31},
        {"0X10", 16},
        {"-$10", -16},
        {"$FFFFFFFF", -1},  // hexadecimal is a bit pattern
        {"$80000000", std::numeric_limits<int32_t>::min()},
        {"2147483647", std::numeric_limits<int32_t>::max()},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"$100000000", std::nullopt},
        {"12 ", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"+", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"1a", std::nullopt},
        {"--1", std::nullopt},
        {"- 1", std::nullopt},
        {"$-1", std::nullopt},
        {"1.0", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        // The output starts at a marker, and the value is checked only after a successful parse.
        int32_t value = 12345;
        const bool parsed = TryStrToInt(text, value);
        EXPECT_EQ(parsed, expected.has_value()) << '"' << text << '"';
        if (parsed && expected) {
            EXPECT_EQ(value, *expected) << '"' << text << '"';
        }
    }
}

TEST(NumberTextTest, TryStrToInt64) {
    // Same rules with 64-bit bounds; 0x100000000 is 2 to the 32nd and fits only here.
    const std::pair<std::string, std::optional<int64_t>> cases[] = {
        {"9223372036854775807", std::numeric_limits<int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
        {"9223372036854775808", std::nullopt},
        {"$FFFFFFFFFFFFFFFF", -1},
        {"0x100000000", 0x100000000},
        {"$10000000000000000", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        int64_t value = 0;
        const bool parsed = TryStrToInt64(text, value);
        EXPECT_EQ(parsed, expected.has_value()) << text;
        if (parsed && expected) {
            EXPECT_EQ(value, *expected) << text;
        }
    }
}

TEST(NumberTextTest, StrToIntDef) {
    EXPECT_EQ(StrToIntDef("12", 5), 12);
    EXPECT_EQ(StrToIntDef("x", 5), 5);
}

TEST(NumberTextTest, TryStrToFloat) {
    // Spaces around the number are allowed, a comma is no decimal point, hex and the words inf and
    // nan are refused, and 1e400 overflows a double and fails instead of giving infinity.
    const std::pair<std::string, std::optional<double>> cases[] = {
        {"1.5", 1.5},          {" -2.5e3 ", -2500},    {".5", 0.5},
        {"1.", 1.0},           {"+1E-2", 0.01},        {"0", 0},
        {"1,5", std::nullopt}, {"0x10", std::nullopt}, {"inf", std::nullopt},
        {"nan", std::nullopt}, {"1e", std::nullopt},   {"", std::nullopt},
        {"-", std::nullopt},   {".", std::nullopt},    {"1e400", std::nullopt},
        {"+-1", std::nullopt}, {"1 2", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        double value = 0;
        const bool parsed = TryStrToFloat(text, value);
        EXPECT_EQ(parsed, expected.has_value()) << '"' << text << '"';
        if (parsed && expected) {
            EXPECT_DOUBLE_EQ(value, *expected) << '"' << text << '"';
        }
    }
}

TEST(NumberTextTest, FloatToStrUsesGeneralFormat) {
    // Up to 15 significant digits print in full, so 1e14 prints all its digits while 1e15, with
    // 16, switches to E notation; 0.1 + 0.2 rounds to 0.3 at 15 digits, and -0.0 prints without
    // its sign.
    const std::pair<double, std::string> cases[] = {
        {0.1, "0.1"},
        {2.5, "2.5"},
        {100, "100"},
        {-1.25, "-1.25"},
        {1e20, "1E20"},
        {1.5e-5, "1.5E-5"},
        {-0.0, "0"},
        {0.0001, "0.0001"},
        {1e14, "100000000000000"},
        {1e15, "1E15"},
        {123456789012345678.0, "1.23456789012346E17"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {999999999999999.9, "1E15"},  // rounding to 15 digits moves the exponent
        {std::nan(""), "NAN"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(FloatToStr(value), expected) << expected;
}

TEST(NumberTextTest, IntToStrAndIntToHex) {
    // The minimum has no positive 64-bit counterpart, so a conversion that negated it first would
    // overflow.
    EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    // The width is a minimum: 255 pads to 00FF, ABCDEF keeps all six digits despite a width of 2,
    // and zero at width 0 still gives one digit.
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(IntToHex(0xABCDEF, 2), "ABCDEF");
    EXPECT_EQ(IntToHex(0, 0), "0");
}

}  // namespace
}  // namespace platform
