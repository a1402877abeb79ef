/*
 * Checks the date helpers around TDateTime, a day count from 1899-12-30 (serial 0) whose
 * fractional part is the time of day. The tests cover encoding and decoding in years 1 to 9999,
 * rejection of impossible values, rounding to whole milliseconds, token formatting, text parsing,
 * and ScopedClockOverride, which pins Now and Date while it lives.
 */
#include "platform/core/DateTime.h"

#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"

namespace platform {
namespace {

// 24 × 3600 × 1000 milliseconds; a fraction of a day times this gives milliseconds.
constexpr double kMSecsPerDay = 86'400'000.0;

struct CalendarCase {
    int year, month, day;
    TDateTime serial;
};

TEST(DateTimeTest, EncodesAndDecodesCalendarDates) {
    // Days before the epoch are negative. 1900-01-01 is 2 and 2000-01-01 is 36526; 1600-02-29
    // checks a century year divisible by 400.
    const CalendarCase cases[] = {
        {1899, 12, 30, 0},      {1899, 12, 29, -1},    {1900, 1, 1, 2},    {2000, 1, 1, 36526},
        {2004, 2, 29, 38046},   {2004, 3, 1, 38047},   {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
        {1600, 2, 29, -109512}, {1752, 9, 14, -53797},
    };
    for (const CalendarCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.serial);
        int year = 0, month = 0, day = 0;
        DecodeDate(c.serial, year, month, day);
        EXPECT_EQ(year, c.year);
        EXPECT_EQ(month, c.month);
        EXPECT_EQ(day, c.day);
    }
}

TEST(DateTimeTest, RejectsDatesThatDoNotExist) {
    const int cases[][3] = {{2003, 2, 29}, {1900, 2, 29}, {2004, 13, 1}, {2004, 0, 1},
                            {2004, 4, 31}, {2004, 1, 0},  {0, 1, 1},     {10000, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c[0] << "-" << c[1] << "-" << c[2]);
        // A failed TryEncodeDate must leave its output as it was, so this 123 must survive.
        TDateTime date = 123;
        EXPECT_FALSE(TryEncodeDate(c[0], c[1], c[2], date));
        EXPECT_EQ(date, 123);
        EXPECT_THROW(EncodeDate(c[0], c[1], c[2]), EConvertError);
    }
}

TEST(DateTimeTest, KnowsLeapYearsAndMonthLengths) {
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2004));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2003));
    EXPECT_EQ(DaysInMonth(2004, 2), 29);
    EXPECT_EQ(DaysInMonth(2100, 2), 28);
    EXPECT_EQ(DaysInMonth(2004, 12), 31);
    EXPECT_EQ(DaysInMonth(2004, 13), 0);
}

TEST(DateTimeTest, EncodesTimesAndRejectsInvalidOnes) {
    // 0.5 and 0.25 are exact in binary, so EXPECT_EQ on doubles is reliable here.
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
    const int invalid[][4] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {-1, 0, 0, 0}};
    for (const auto& t : invalid) {
        TDateTime time = 0;
        EXPECT_FALSE(TryEncodeTime(t[0], t[1], t[2], t[3], time));
        EXPECT_THROW(EncodeTime(t[0], t[1], t[2], t[3]), EConvertError);
    }
}

TEST(DateTimeTest, RoundTripsDateTimesOnBothSidesOfTheEpoch) {
    const int cases[][7] = {{2004, 3, 7, 13, 5, 9, 89},
                            {1899, 12, 29, 6, 0, 0, 0},
                            {1899, 12, 30, 23, 59, 59, 999},
                            {1, 1, 1, 0, 0, 0, 1},
                            {9999, 12, 31, 23, 59, 59, 999}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c[0] << "-" << c[1] << "-" << c[2] << " " << c[3] << ":" << c[4]);
        TDateTime value = 0;
        ASSERT_TRUE(TryEncodeDateTime(c[0], c[1], c[2], c[3], c[4], c[5], c[6], value));
        int decoded[7];
        DecodeDate(value, decoded[0], decoded[1], decoded[2]);
        DecodeTime(value, decoded[3], decoded[4], decoded[5], decoded[6]);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(decoded[i], c[i]) << "part " << i;
    }
}

TEST(DateTimeTest, NegativeDatesCountTheirTimeForwardFromMidnight) {
    TDateTime value = 0;
    ASSERT_TRUE(TryEncodeDateTime(1899, 12, 29, 6, 0, 0, 0, value));
    // On a negative day the time moves the value away from zero: day −1 at 06:00 is −1 − 0.25 =
    // −1.25, not −0.75.
    EXPECT_EQ(value, -1.25);
}

TEST(DateTimeTest, MillisecondRoundingNeverGivesSixtySecondsOrAThousandMilliseconds) {
    // 0.4 ms before midnight rounds up to midnight, so the day and the time must roll over
    // together, giving day 8 at 00:00:00.000.
    const TDateTime almostMidnight = EncodeDate(2004, 3, 7) + (kMSecsPerDay - 0.4) / kMSecsPerDay;
    int year, month, day, hour, minute, second, msec;
    DecodeDate(almostMidnight, year, month, day);
    DecodeTime(almostMidnight, hour, minute, second, msec);
    EXPECT_EQ(day, 8);
    EXPECT_EQ(hour * 10'000'000 + minute * 100'000 + second * 1000 + msec, 0);

    // 12:00:59.9996 rounds up to 12:01:00.000, the carry passing through seconds into minutes.
    const TDateTime almostNextSecond = EncodeDate(2004, 3, 7) + (12 * 3'600'000 + 59'999.6) / kMSecsPerDay;
    DecodeTime(almostNextSecond, hour, minute, second, msec);
    EXPECT_EQ(hour, 12);
    EXPECT_EQ(minute, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(msec, 0);
}

TEST(DateTimeTest, ValuesOutsideTheCalendarDecodeToZero) {
    int year = 1, month = 1, day = 1;
    // 1e12 days lies far past 9999-12-31, and all three outputs, set to 1 beforehand, must be
    // overwritten with 0.
    DecodeDate(1e12, year, month, day);
    EXPECT_EQ(year + month + day, 0);
}

struct FormatCase {
    const char* format;
    const char* expected;
};

TEST(DateTimeTest, FormatsTheTokensTheSystemUses) {
    TDateTime moment = 0;
    ASSERT_TRUE(TryEncodeDateTime(2004, 3, 7, 5, 6, 7, 89, moment));
    // Letters work in either case. A doubled letter pads to two digits and a single one does not
    // (z gives 89), yy keeps the last two digits of the year, and mm right after an hour token
    // means minutes; any other character, brackets included, is copied as it is.
    const FormatCase cases[] = {
        {"yyyy/mm/dd hh:nn:ss:zzz", "2004/03/07 05:06:07:089"},
        {"YYYYMMDD", "20040307"},
        {"YYYYMM", "200403"},
        {"yy-m-d h:n:s.z", "04-3-7 5:6:7.89"},
        {"hh:mm", "05:06"},  // "mm" after an hour is the minute
        {"mm/dd", "03/07"},
        {"[yyyy]", "[2004]"},
        {"yyyy\x81\x64", "2004\x81\x64"},  // the "d" is the second byte of a double-byte character
        {"", ""},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(FormatDateTime(c.format, moment), c.expected) << c.format;
}

TEST(DateTimeTest, DateTimeToStrOmitsMidnight) {
    // At midnight the time is left out; otherwise it follows the date with two-digit minutes and
    // seconds, while month and day stay unpadded.
    EXPECT_EQ(DateTimeToStr(EncodeDate(2004, 3, 7)), "2004/3/7");
    EXPECT_EQ(DateTimeToStr(EncodeDate(2004, 3, 7) + EncodeTime(13, 5, 9, 0)), "2004/3/7 13:05:09");
}

// Accepted are '/' or '-' between date parts, an optional time with milliseconds after '.',
// surrounding blanks, and a time alone, which gives only the fraction (18:00 is 0.75). Rejected
// are mixed separators, a missing day, impossible values and a colon before the milliseconds.
TEST(DateTimeTest, ReadsDateAndTimeTexts) {
    const struct {
        const char* text;
        TDateTime expected;
    } cases[] = {
        {"2004/03/07", EncodeDate(2004, 3, 7)},
        {"2004-3-7", EncodeDate(2004, 3, 7)},
        {" 2004/3/7 12:00 ", EncodeDate(2004, 3, 7) + 0.5},
        {"2004/3/7 6:00:00.500", EncodeDate(2004, 3, 7) + EncodeTime(6, 0, 0, 500)},
        {"18:00", 0.75},
    };
    for (const auto& c : cases) {
        TDateTime value = 0;
        EXPECT_TRUE(TryStrToDateTime(c.text, value)) << c.text;
        EXPECT_DOUBLE_EQ(value, c.expected) << c.text;
    }
    for (const char* bad :
         {"", "2004/02/30", "2004/3", "2004/3/7 25:00", "abc", "2004/3-7", "12:30:00:000"}) {
        TDateTime value = 0;
        EXPECT_FALSE(TryStrToDateTime(bad, value)) << bad;
    }
}

// The inner override hides the outer one only while it lives, and once both end the real clock
// returns, checked as later than 2024-01-01.
TEST(DateTimeTest, ClockOverridePinsNowAndDateAndNests) {
    const TDateTime pinned = EncodeDate(2024, 5, 5) + EncodeTime(8, 30, 0, 0);
    {
        ScopedClockOverride clock(pinned);
        EXPECT_EQ(Now(), pinned);
        EXPECT_EQ(Date(), EncodeDate(2024, 5, 5));
        {
            ScopedClockOverride inner(EncodeDate(2000, 1, 1));
            EXPECT_EQ(Now(), EncodeDate(2000, 1, 1));
        }
        EXPECT_EQ(Now(), pinned);
    }
    EXPECT_GT(Now(), EncodeDate(2024, 1, 1));
}

}  // namespace
}  // namespace platform
