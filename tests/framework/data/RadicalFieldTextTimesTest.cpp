// Times of day (HHMM) and durations (integer seconds): typed texts of every shape, what the stored
// forms show, and the check of written times.
#include "tests/framework/data/RadicalFieldTextTestSupport.h"

#include "platform/db/Field.h"

namespace framework::test {
namespace {

TEST_F(FieldTextTest, TimeEntries) {
    Bind("TM", "TimeFieldSetText");
    // Each case starts from "1200". A missing minute counts as 00 and seconds are dropped, so
    // "12:30:45" stores 1230. Hours above 23, minutes above 59, three-digit hours, signs, inner
    // spaces and non-digits are refused.
    const std::pair<std::string, std::string> cases[] = {
        {"9:5", "0905"},        {"09:05", "0905"},     {"23:59", "2359"},      {" 9 : 5 ", "0905"},
        {"9:", "0900"},         {"12:30:45", "1230"},  {"  :  ", ""},          {"", ""},
        {"24:00", "E:100187"},  {"12:60", "E:100187"}, {"x:30", "E:100187"},   {"12:3a", "E:100187"},
        {"123:00", "E:100187"}, {"-1:00", "E:100187"}, {"1 2:00", "E:100187"},
    };
    for (const auto& [typed, stored] : cases) {
        Field("TM").SetAsString("1200");
        EXPECT_EQ(Enter("TM", typed), stored) << "'" << typed << "'";
    }
}

TEST_F(FieldTextTest, TimeValidation) {
    Bind("TM", "TimeFieldValidate");
    // Written values have to be four digits, HHMM, with no colon.
    const std::pair<const char*, const char*> cases[] = {
        {"0905", "0905"},     {"", ""},
        {"2359", "2359"},     {"2460", "E:100187"},
        {"0960", "E:100187"}, {"905", "E:100187"},
        {"09:5", "E:100187"}, {"ab12", "E:100187"},
    };
    for (const auto& [value, outcome] : cases) EXPECT_EQ(Assign("TM", value), outcome) << value;
}

TEST_F(FieldTextTest, TimeShown) {
    Bind("TM", "TimeFieldGetText");
    EXPECT_EQ(Shown("TM"), "");
    Field("TM").SetAsString("0905");
    EXPECT_EQ(Shown("TM"), "09:05");
    Field("TM").SetAsString("");
    EXPECT_EQ(Shown("TM"), "");
}

TEST_F(FieldTextTest, DurationEntries) {
    Bind("SECS", "SecondFldSetText");
    // Three parts are read as hours:minutes:seconds and two parts as hours:minutes. "1:2:3" is
    // 3600 + 120 + 3 = 3723 and "1:02" is 3720. Hours take at most four digits, so 9999:59:59 =
    // 35999999 is accepted and 10000 hours are refused. All blanks store 0.
    const std::pair<std::string, std::string> cases[] = {
        {"1:2:3", "3723"},          {"0001:02:03", "3723"},     {"0", "0"},
        {"    :  :  ", "0"},        {"9999:59:59", "35999999"}, {"1:02", "3720"},
        {"0000:75:00", "E:100187"}, {"0:0:60", "E:100187"},     {"10000:00:00", "E:100187"},
        {"-1:00:00", "E:100187"},   {"1:x:3", "E:100187"},      {"abc", "E:100187"},
    };
    for (const auto& [typed, stored] : cases) {
        Field("SECS").SetAsInteger(7);
        EXPECT_EQ(Enter("SECS", typed), stored) << "'" << typed << "'";
    }
}

TEST_F(FieldTextTest, DurationShown) {
    Bind("SECS", "SecondFldGetText");
    EXPECT_EQ(Shown("SECS"), "");
    const std::pair<int, const char*> cases[] = {
        {3723, "0001:02:03"}, {0, "0000:00:00"}, {-3661, "-0001:01:01"}};
    for (const auto& [seconds, shown] : cases) {
        Field("SECS").SetAsInteger(seconds);
        EXPECT_EQ(Shown("SECS"), shown) << seconds;
    }
    // The same handler on a string field shows an empty text for a value that is not a number.
    Bind("NAME", "SecondFldGetText");
    Field("NAME").SetAsString("x");
    EXPECT_EQ(Shown("NAME"), "") << "a value that is no number";
}

}  // namespace
}  // namespace framework::test
