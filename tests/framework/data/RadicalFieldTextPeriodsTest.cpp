// Parts of dates in string fields: days, months, month-days, year-months and years typed in every
// style and shape, what the stored forms show, and the checks of written values.
#include "tests/framework/data/RadicalFieldTextTestSupport.h"

#include "platform/core/DateTime.h"
#include "platform/db/Field.h"

namespace framework::test {
namespace {

/// A text typed in a style, and the stored text or "E:" + the code of the refused entry.
struct Typed {
    // This value is copied into host_.style, which DateStyle returns while the case is entered.
    int style;
    std::string typed;
    std::string stored;
};

TEST_F(FieldTextTest, DayAndMonthEntries) {
    Bind("DAY", "DayFieldSetText");
    Bind("MON", "MonthFieldSetText");
    // A day is stored as two digits, so "5" becomes "05", and blanks store an empty value. Zero,
    // 32, signs, letters and inner spaces are refused. Day and month refusals expect different
    // codes.
    const std::tuple<const char*, std::string, std::string> cases[] = {
        {"DAY", "5", "05"},
        {"DAY", " 31", "31"},
        {"DAY", "", ""},
        {"DAY", "  ", ""},
        {"DAY", "32", "E:000005"},
        {"DAY", "0", "E:000005"},
        {"DAY", "-1", "E:000005"},
        {"DAY", "ab", "E:000005"},
        {"DAY", "1 2", "E:000005"},
        {"DAY", "$1F", "E:000005"},
        {"MON", "12", "12"},
        {"MON", "1", "01"},
        {"MON", "", ""},
        {"MON", "13", "E:100002"},
        {"MON", "00", "E:100002"},
        {"MON", "x", "E:100002"},
    };
    for (const auto& [field, typed, stored] : cases)
        EXPECT_EQ(Enter(field, typed), stored) << field << " " << typed;
}

TEST_F(FieldTextTest, DayAndMonthValidation) {
    Bind("DAY", "DayFieldValidate");
    Bind("MON", "MonthFieldValidate");
    // Assign goes through SetAsString, so these checks run the validation handlers on written
    // values rather than on typed text.
    EXPECT_EQ(Assign("DAY", "31"), "31");
    EXPECT_EQ(Assign("DAY", ""), "");
    EXPECT_EQ(Assign("DAY", "32"), "E:000005");
    EXPECT_EQ(Assign("DAY", "a"), "E:000005");
    EXPECT_EQ(Assign("MON", "12"), "12");
    EXPECT_EQ(Assign("MON", "0"), "E:100002");
}

TEST_F(FieldTextTest, MonthDayEntries) {
    Bind("MD", "MDFieldSetText");
    // Styles 1 and 2 read the month first and style 3 reads the day first; both store MMDD.
    // "02/29" passes because host_.today defaults to a 2024 date. A half-blank "03/  " is refused,
    // while an all-blank text stores empty.
    const Typed cases[] = {
        {1, "3/7", "0307"},       {1, "03/07", "0307"},     {3, "07/03", "0307"},
        {2, "12/31", "1231"},     {1, "  /  ", ""},         {1, "", ""},
        {1, "02/29", "0229"},  // 2024 is a leap year
        {1, "02/30", "E:000005"}, {1, "13/01", "E:000005"}, {3, "01/13", "E:000005"},
        {1, "ab/01", "E:000005"}, {1, "03/  ", "E:000005"}, {1, "123/4", "E:000005"},
        {1, "-3/07", "E:000005"},
    };
    for (const Typed& c : cases) {
        host_.style = c.style;
        EXPECT_EQ(Enter("MD", c.typed), c.stored) << c.style << " '" << c.typed << "'";
    }
    // With no separator the typed digits are read directly as MMDD.
    host_.separator = "";
    EXPECT_EQ(Enter("MD", "0307"), "0307");
}

TEST_F(FieldTextTest, MonthDayChecksAgainstTheCurrentYear) {
    Bind("MD", "MDFieldValidate");
    EXPECT_EQ(Assign("MD", "0229"), "0229");
    // 2023 has no 29 February, so the value that passed under the default 2024 date is now
    // refused.
    host_.today = platform::EncodeDate(2023, 6, 1);
    EXPECT_EQ(Assign("MD", "0229"), "E:000005");
    EXPECT_EQ(Assign("MD", "1231"), "1231");
    EXPECT_EQ(Assign("MD", "1301"), "E:000005");
    EXPECT_EQ(Assign("MD", ""), "");
}

TEST_F(FieldTextTest, MonthDayShown) {
    Bind("MD", "MDFieldGetText");
    EXPECT_EQ(Shown("MD"), "");
    Field("MD").SetAsString("0307");
    EXPECT_EQ(Shown("MD"), "03/07");
    // Style 3 shows the same stored MMDD as day/month.
    host_.style = 3;
    EXPECT_EQ(Shown("MD"), "07/03");
    Field("MD").SetAsString("3");
    EXPECT_EQ(Shown("MD"), "/3") << "a short value shows what it has";
}

TEST_F(FieldTextTest, YearMonthEntries) {
    Bind("YM", "YMFieldSetText");
    // Styles 4 and 5 add 1911 to the typed year, so 93 gives 2004 and 113 gives 2024. A part after
    // the month is dropped, so "2004/03/07" stores 200403.
    const Typed cases[] = {
        {1, "2004/3", "200403"},
        {1, " 2004 / 03 ", "200403"},
        {2, "3/2004", "200403"},
        {3, "03/2004", "200403"},
        {4, "93/03", "200403"},
        {4, "113/1", "202401"},
        {5, "093/3", "200403"},
        {1, "2004/03/07", "200403"},
        // Nothing usable typed.
        {1, "    /  ", ""},
        {2, "  /    ", ""},
        {1, "", ""},
        {1, "2004/", ""},
        {1, "2004/0", ""},
        {1, "-2004/03", ""},
        {1, "abc/03", ""},
        {6, "2004/03", ""},
        // Typed, but no year-month the system keeps.
        {1, "2004/13", "E:100002"},
        {1, "2004/00", "E:100002"},
        {1, "2004/123", "E:100002"},
        {1, "2004/ab", "E:100002"},
        {1, "2004/003", "E:100002"},
        {1, "1700/01", "E:200820"},
        {1, "12345/01", "E:200820"},
        {4, "8100/01", "E:200820"},
        {1, "04/03", "E:200820"},
    };
    // Each case starts from 200001, so an expected empty result means the entry cleared the field.
    // Out-of-range years expect their own code: 1700, five-digit 12345, 8100 + 1911 = 10011 under
    // style 4, and "04" taken as year 4 under style 1.
    for (const Typed& c : cases) {
        host_.style = c.style;
        Field("YM").SetAsString("200001");
        EXPECT_EQ(Enter("YM", c.typed), c.stored) << c.style << " '" << c.typed << "'";
    }
}

TEST_F(FieldTextTest, YearMonthWithoutSeparatorIsCutAtTheMonth) {
    Bind("YM", "YMFieldSetText");
    host_.separator = "";
    // Without a separator the month is the last two digits for year-first styles and the first two
    // for style 2. Under style 4, "11301" splits into 113 and 01, which gives 202401.
    const Typed cases[] = {{1, "200403", "200403"}, {2, "032004", "200403"}, {4, "11301", "202401"}};
    for (const Typed& c : cases) {
        host_.style = c.style;
        EXPECT_EQ(Enter("YM", c.typed), c.stored) << c.style << " '" << c.typed << "'";
    }
}

TEST_F(FieldTextTest, YearMonthShown) {
    Bind("YM", "YMFieldGetText");
    Field("YM").SetAsString("200403");
    // Style 3 shows like style 2. Style 5 pads the shifted year 2004 - 1911 = 93 to "093". Styles
    // 0 and 6 show nothing.
    const std::pair<int, const char*> styles[] = {
        {1, "2004/03"}, {2, "03/2004"}, {3, "03/2004"}, {4, "93/03"}, {5, "093/03"}, {0, ""}, {6, ""}};
    for (const auto& [style, shown] : styles) {
        host_.style = style;
        EXPECT_EQ(Shown("YM"), shown) << style;
    }
    host_.style = 1;
    // A stored value that does not hold a six-character year and month is expected to show empty.
    for (const char* stored : {"", "      ", "2004", "abcd03", "0"}) {
        Field("YM").SetAsString(stored);
        EXPECT_EQ(Shown("YM"), "") << stored;
    }
}

TEST_F(FieldTextTest, YearMonthValidation) {
    Bind("YM", "YMFieldValidate");
    // Written values are YYYYMM. A five-character value, a year such as 1752 and a non-digit year
    // expect one code, and a bad month part expects another.
    const std::pair<const char*, const char*> cases[] = {
        {"200403", "200403"},   {"", ""},
        {"20041", "E:200820"},  {"175212", "E:200820"},
        {"200413", "E:100002"}, {"2004ab", "E:100002"},
        {"x00401", "E:200820"},
    };
    for (const auto& [value, outcome] : cases) EXPECT_EQ(Assign("YM", value), outcome) << value;
}

TEST_F(FieldTextTest, YearEntries) {
    Bind("YR", "YearFieldSetText");
    // An empty or unusable year, including a five-digit one or 8100 + 1911, stores year 0. That is
    // "0000" under style 1 and 0 + 1911 = "1911" under styles 4 and 5. Under style 6 nothing is
    // stored.
    const Typed cases[] = {
        {1, "2004", "2004"},  {3, " 2004 ", "2004"}, {4, "93", "2004"},  {5, "093", "2004"},
        {1, "", "0000"},      {5, "", "1911"},       {1, "abc", "0000"}, {4, "x", "1911"},
        {1, "12345", "0000"}, {4, "8100", "1911"},   {1, "-5", "0000"},  {6, "2004", ""},
    };
    for (const Typed& c : cases) {
        host_.style = c.style;
        EXPECT_EQ(Enter("YR", c.typed), c.stored) << c.style << " '" << c.typed << "'";
    }
}

TEST_F(FieldTextTest, YearShown) {
    Bind("YR", "YearFieldGetText");
    Field("YR").SetAsString("2004");
    const std::pair<int, const char*> styles[] = {{1, "2004"}, {3, "2004"}, {4, "93"}, {5, "093"}, {6, ""}};
    for (const auto& [style, shown] : styles) {
        host_.style = style;
        EXPECT_EQ(Shown("YR"), shown) << style;
    }
    host_.style = 1;
    // "0000" is shown empty, the same as a blank or non-numeric value.
    for (const char* stored : {"0000", "", "    ", "ab12"}) {
        Field("YR").SetAsString(stored);
        EXPECT_EQ(Shown("YR"), "") << stored;
    }
}

}  // namespace
}  // namespace framework::test
