/*
 * Checks conversion between date serials and text in five styles: year-month-day, month-day-year,
 * day-month-year, and two styles whose year field is the year minus 1911, written as 93 or 093.
 * Parsing returns 0, or "0" for compact output, for any text it cannot read. Formatting returns an
 * empty string for a zero date or an unknown style. Compact texts are eight digits for a date and
 * seventeen for a date with time down to milliseconds.
 */
#include <gtest/gtest.h>

#include "framework/kernel/LibStrs.h"

using namespace framework;
using platform::EncodeDate;
using platform::EncodeTime;

TEST(LibStrsDates, StyledTextToDate) {
    struct Case {
        const char* text;
        int style;
        const char* sep;
        // A zero year marks a case whose expected result is 0; the other fields are then ignored.
        int y, m, d;  // 0 = result 0
    };
    // Styles 4 and 5 add 1911 to the year: 93 + 1911 = 2004. Blanks around fields are ignored, and
    // style 0, style 6 or an empty separator gives 0. For the wrap case, 99999 − 65536 = 34463,
    // which is above 32767, so read as a signed 16-bit value it becomes −31073.
    const Case cases[] = {
        {"2004/02/30", 1, "/", 2004, 3, 1},  // day beyond the month rolls over
        {"93/03/07", 4, "/", 2004, 3, 7},
        {"093/03/07", 5, "/", 2004, 3, 7},
        {"03/07/2004", 2, "/", 2004, 3, 7},
        {"07/03/2004", 3, "/", 2004, 3, 7},
        {" 2004 / 3 / 7 ", 1, "/", 2004, 3, 7},
        {"2004--03--07", 1, "--", 2004, 3, 7},  // the whole separator text delimits
        {"2004/13/01", 1, "/", 0, 0, 0},
        {"2004/00/01", 1, "/", 0, 0, 0},
        {"2004/03", 1, "/", 0, 0, 0},
        {"2004/x/01", 1, "/", 0, 0, 0},
        {"", 1, "/", 0, 0, 0},
        {"2004/03/07", 6, "/", 0, 0, 0},
        {"2004/03/07", 0, "/", 0, 0, 0},
        {"99999/03/07", 1, "/", 0, 0, 0},  // wraps to a negative 16-bit value
        {"2004/03/07", 1, "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        // EncodeDate is called only when a year is given, so the invalid texts are never encoded.
        const double expected = c.y ? EncodeDate(c.y, c.m, c.d) : 0;
        EXPECT_EQ(StyledTextToDate(c.text, c.style, c.sep), expected) << c.text << " style " << c.style;
    }
}

TEST(LibStrsDates, StyledTextToCompact) {
    struct Case {
        const char* text;
        int style;
        const char* sep;
        const char* expected;
    };
    // Compact output reorders the fields to year, month and day with two-digit month and day, but
    // does not range-check them: month 13 and day 40 pass. A zero field, a missing field or a
    // non-number gives "0". Style 9 is read as year-month-day, and without a separator the text
    // must already be eight digits.
    const Case cases[] = {
        {"07/03/2004", 3, "/", "20040307"}, {"20040307", 1, "", "20040307"},  {"2004/13/40", 1, "/", "20041340"},
        {"93/3/7", 4, "/", "20040307"},     {"03/07/2004", 2, "/", "20040307"}, {"2004/3/7", 9, "/", "20040307"},
        {"", 1, "/", "0"},                  {"2004/03", 1, "/", "0"},           {"2004/0/7", 1, "/", "0"},
        {"2004", 1, "", "0"},               {"abcd0307", 1, "", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StyledTextToCompact(c.text, c.style, c.sep), c.expected) << c.text << " style " << c.style;
}

TEST(LibStrsDates, DateToStyledText) {
    const double date = EncodeDate(2004, 3, 7);
    EXPECT_EQ(DateToStyledText(1, "/", date), "2004/03/07");
    EXPECT_EQ(DateToStyledText(2, "/", date), "03/07/2004");
    EXPECT_EQ(DateToStyledText(3, "/", date), "07/03/2004");
    EXPECT_EQ(DateToStyledText(4, "/", date), "93/03/07");
    EXPECT_EQ(DateToStyledText(5, "-/", date), "093-03-07");  // only the first separator character
    // An empty separator joins the fields directly.
    EXPECT_EQ(DateToStyledText(1, "", date), "20040307");
    EXPECT_EQ(DateToStyledText(1, "/", 0), "");
    EXPECT_EQ(DateToStyledText(6, "/", date), "");
    // After a space comes the time as hours, minutes, seconds and three-digit milliseconds, all
    // separated by colons.
    EXPECT_EQ(DateTimeToStyledText(1, "/", date + EncodeTime(13, 5, 9, 42)), "2004/03/07 13:05:09:042");
    EXPECT_EQ(DateTimeToStyledText(0, "/", date), "");
}

TEST(LibStrsDates, CompactTexts) {
    // A compact date must be exactly eight digits naming a real day; the leap day passes.
    EXPECT_EQ(CompactToDate("20040229"), EncodeDate(2004, 2, 29));
    EXPECT_EQ(CompactToDate("2004022"), 0);     // 7 characters
    EXPECT_EQ(CompactToDate("20040230"), 0);    // no such day
    EXPECT_EQ(CompactToDate("20040001"), 0);    // month 0
    EXPECT_EQ(CompactToDate("2004 229"), 0);    // not a number
    // Seventeen digits: eight for the date, then hours, minutes, seconds and three-digit
    // milliseconds; a minute of 60 makes the result 0.
    EXPECT_EQ(CompactToDateTime("20040307130509042"), EncodeDate(2004, 3, 7) + EncodeTime(13, 5, 9, 42));
    EXPECT_EQ(CompactToDateTime("20040307136009042"), 0);
    EXPECT_EQ(CompactToDateTime("20040307"), 0);

    // Empty text counts as valid; otherwise the length must be exactly eight and the day must not
    // lie before 17530101.
    EXPECT_TRUE(IsValidCompactDate(""));
    EXPECT_TRUE(IsValidCompactDate("20040229"));
    EXPECT_TRUE(IsValidCompactDate("17530101"));
    EXPECT_TRUE(IsValidCompactDate("18991230"));  // the date whose serial number is 0
    EXPECT_FALSE(IsValidCompactDate("17521231"));
    EXPECT_FALSE(IsValidCompactDate("20040230"));
    EXPECT_FALSE(IsValidCompactDate("2004022"));
    EXPECT_FALSE(IsValidCompactDate("200402291"));
}
