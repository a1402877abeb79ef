/*
 * Checks the numeric helpers: rounding to a number of decimals, comparison with a small tolerance,
 * formatting seconds as hours:minutes:seconds, and adding or subtracting two duration texts.
 */
#include <gtest/gtest.h>

#include "framework/kernel/LibStrs.h"

using namespace framework;

TEST(LibStrsNumbers, RoundFloat) {
    struct Case {
        int decimals;
        double value, expected;
    };
    // Values such as 2.675 and 1.005 are stored as doubles slightly below the half, yet round up.
    // Halves round away from zero for negatives too. The decimal count comes first in the call.
    const Case cases[] = {
        {2, 2.675, 2.68}, {2, -2.675, -2.68}, {0, 0.5, 1},     {0, -0.5, -1},   {2, 1.005, 1.01},
        {3, 1.0005, 1.001}, {0, 2.4999, 2},   {2, 0, 0},       {1, 123456789.25, 123456789.3},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(RoundFloat(c.decimals, c.value), c.expected) << c.value;
}

TEST(LibStrsNumbers, CompareFloat) {
    // 0.1 + 0.2 differs from 0.3 in its last bits but compares equal, while a difference of 1e-9
    // already counts, so the tolerance is smaller than that.
    EXPECT_EQ(CompareFloat(0.1 + 0.2, 0.3), 0);
    EXPECT_EQ(CompareFloat(1, 2), -1);
    EXPECT_EQ(CompareFloat(2, 1), 1);
    EXPECT_EQ(CompareFloat(1e-9, 0), 1);
}

TEST(LibStrsNumbers, SecondsToDuration) {
    // Hours take at least four digits and grow as needed; negatives get a leading minus.
    EXPECT_EQ(SecondsToDuration(0), "0000:00:00");
    EXPECT_EQ(SecondsToDuration(-3661), "-0001:01:01");
    EXPECT_EQ(SecondsToDuration(36000000), "10000:00:00");
    // The most negative value still formats: 9223372036854775808 seconds is 2562047788015215 hours
    // with 1808 seconds left, which is 30 minutes and 8 seconds.
    EXPECT_EQ(SecondsToDuration(INT64_MIN), "-2562047788015215:30:08");
}

TEST(LibStrsNumbers, AddDurations) {
    struct Case {
        const char* first;
        const char* second;
        // 1 adds the second duration, -1 subtracts it, and any other value is rejected.
        int sign;
        int total;
        const char* text;
    };
    // The result is an array of the total seconds and its text. For example, 10:30:00 is 37800 s
    // and 01:45:30 is 6330 s, so subtracting gives 31470 s, or 8:44:30. Rejected input gives 0 and
    // "000:00:00", which has three hour digits instead of four.
    const Case cases[] = {
        {"10:30:00", "01:45:30", -1, 31470, "0008:44:30"},
        {"10:30:00", "01:45:30", 1, 44130, "0012:15:30"},
        {"00:00:00", "01:00:00", -1, -3600, "-0001:00:00"},
        {"00:90:90", "00:00:00", 1, 5490, "0001:31:30"},  // fields above 59 are summed as they are
        {"10:30:00  ", "01:00:00", 1, 41400, "0011:30:00"},  // trailing blanks allowed
        {"1:2:3", "01:00:00", 1, 0, "000:00:00"},          // shorter than 8 characters
        {" 10:30:00", "01:00:00", 1, 0, "000:00:00"},      // leading blank
        {"10:30:00", "01:00:00", 0, 0, "000:00:00"},       // bad sign
        {"10:30", "01:00:00", 1, 0, "000:00:00"},
        {"10:3x:00", "01:00:00", 1, 0, "000:00:00"},
        {"99999999:00:00", "00:00:00", 1, 0, "000:00:00"},  // beyond 32 bits
    };
    for (const Case& c : cases) {
        const Variant r = AddDurations(c.first, c.second, c.sign);
        // ASSERT ends the test if the result is not an array, before GetElement is used on it.
        ASSERT_TRUE(r.IsArray());
        EXPECT_EQ(r.GetElement({0}).AsInteger(), c.total) << c.first;
        EXPECT_EQ(r.GetElement({1}).AsString(), c.text) << c.first;
    }
}
